/*
 * Builds the touch joystick and fire button under a canvas and returns pointers to their
 * components. Place pins each object to one anchor point, then pictures and controls are added;
 * both controls start hidden.
 */
#include "platform/touch_controls.h"

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/touch_button.h"
#include "platform/touch_joystick.h"
#include "platform/ui_rect.h"
#include "platform/ui_widgets.h"

namespace bf {
namespace {

UiRect& Place(Object& o, Vec2 anchor, Vec2 position, Vec2 size) {
  UiRect& r = o.AddComponent<UiRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

}  // namespace

TouchControls BuildTouchControls(Object& canvas, const TouchControlsLook& look) {
  Scene& scene = canvas.GetScene();
  TouchControls out;

  constexpr float kRing = 192, kZone = 300, kKnob = 84, kFire = 144, kInset = 40;
  Object& zone = scene.CreateObject("Joystick", &canvas);
  // Positions are centres: 40 + 300 / 2 = 190 leaves a gap of 40 at the corner.
  Place(zone, {0, 0}, {kInset + kZone * 0.5f, kInset + kZone * 0.5f}, {kZone, kZone});
  Object& ring = scene.CreateObject("Base", &zone);
  Place(ring, {0.5f, 0.5f}, {}, {kRing, kRing});
  UiImage& ringImage = ring.AddComponent<UiImage>();
  ringImage.sprite = look.joystickBase;
  // Ring and knob are pictures only; the zone around them carries the joystick.
  ringImage.raycastTarget = false;
  Object& knob = scene.CreateObject("Knob", &ring);
  Place(knob, {0.5f, 0.5f}, {}, {kKnob, kKnob});
  UiImage& knobImage = knob.AddComponent<UiImage>();
  knobImage.sprite = look.joystickKnob;
  knobImage.raycastTarget = false;
  TouchJoystick& stick = zone.AddComponent<TouchJoystick>();
  stick.base = &ring;
  stick.knob = &knob;
  // At (192 - 84) / 2 = 54 the knob's edge meets the ring's; 18 more makes 72.
  stick.radius = (kRing - kKnob) * 0.5f + 18;
  stick.SetShownImmediate(false);
  out.joystick = &stick;

  Object& fire = scene.CreateObject("FireButton", &canvas);
  // Negative x goes inward from the opposite side: the centre is 40 + 144 / 2 = 112 from both
  // edges.
  Place(fire, {1, 0}, {-(kInset + kFire * 0.5f), kInset + kFire * 0.5f}, {kFire, kFire});
  UiImage& fireImage = fire.AddComponent<UiImage>();
  fireImage.sprite = look.fire;
  TouchButton& button = fire.AddComponent<TouchButton>();
  button.normalSprite = look.fire;
  button.pressedSprite = look.firePressed;
  button.SetShownImmediate(false);
  out.fireButton = &button;
  return out;
}

}  // namespace bf
