/*
 * Builds two small object trees, a zone holding a ring holding a knob, and a single fire object,
 * then returns plain pointers to their two controls. The pointers do not own anything: the
 * components sit on objects created in the canvas's scene.
 */
#include "platform/ui/touch_controls.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace bf {
TouchControls BuildTouchControls(Object& canvas, const TouchControlsLook& look) {
  Scene& scene = canvas.GetScene();
  TouchControls out;

  constexpr float kRing = 192, kZone = 300, kKnob = 84, kFire = 144, kInset = 40;
  Object& zone = scene.CreateObject("Joystick", &canvas);
  // The zone's centre lies 40 + 300 / 2 = 190 units from the left and bottom edges.
  PlaceUi(zone, {0, 0}, {kInset + kZone * 0.5f, kInset + kZone * 0.5f}, {kZone, kZone});
  Object& ring = scene.CreateObject("Base", &zone);
  PlaceUi(ring, {0.5f, 0.5f}, {}, {kRing, kRing});
  UiImage& ringImage = ring.Add<UiImage>();
  ringImage.sprite = look.joystickBase;
  ringImage.raycastTarget = false;
  Object& knob = scene.CreateObject("Knob", &ring);
  PlaceUi(knob, {0.5f, 0.5f}, {}, {kKnob, kKnob});
  UiImage& knobImage = knob.Add<UiImage>();
  knobImage.sprite = look.joystickKnob;
  knobImage.raycastTarget = false;
  TouchJoystick& stick = zone.Add<TouchJoystick>();
  stick.base = &ring;
  stick.knob = &knob;
  // (192 - 84) / 2 = 54 would keep the knob inside the ring; 18 more gives 72, so its edge can
  // pass the ring's by 18 units.
  stick.radius = (kRing - kKnob) * 0.5f + 18;
  stick.SetShownImmediate(false);
  out.joystick = &stick;

  Object& fire = scene.CreateObject("FireButton", &canvas);
  // Anchored to the right edge, so x runs inward as a negative: -(40 + 72) = -112.
  PlaceUi(fire, {1, 0}, {-(kInset + kFire * 0.5f), kInset + kFire * 0.5f}, {kFire, kFire});
  UiImage& fireImage = fire.Add<UiImage>();
  fireImage.sprite = look.fire;
  TouchButton& button = fire.Add<TouchButton>();
  button.normalSprite = look.fire;
  button.pressedSprite = look.firePressed;
  button.SetShownImmediate(false);
  out.fireButton = &button;
  return out;
}

}  // namespace bf
