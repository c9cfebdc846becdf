/*
 * Puts the touch controls, a d-pad picture and an input readout on one canvas. The controls are
 * built first because the control manager, added last, takes them as an argument.
 */
#include "examples/example_scenes.h"

#include "examples/demo_input_readout.h"
#include "examples/example_kit.h"
#include "platform/engine.h"
#include "platform/ui/dpad_picture.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace bf {

// The touch controls with a d-pad picture following the axes.
void BuildTouchExample(Scene& scene) {
  BuildExampleCamera(scene);
  Object& canvas = BuildExampleCanvas(scene);
  const SpriteAtlas& atlas = Engine::Get().atlas;
  const TouchControls controls =
      BuildTouchControls(canvas, {atlas.Find("Joystick-Base"), atlas.Find("Joystick-Knob"),
                                  atlas.Find("Button-Fire"), atlas.Find("Button-FirePressed")});
  Object& pad = scene.CreateObject("DPad", &canvas);
  PlaceUi(pad, {0.5f, 0.5f}, {0, 40}, {192, 192});
  pad.Add<UiImage>().sprite = atlas.Find("DPad");
  DpadPicture& picture = pad.Add<DpadPicture>();
  // The order matters: an arrow's place in this array is also its index in the picture's
  // highlights.
  const char* arrows[] = {"DPad-Up", "DPad-Down", "DPad-Left", "DPad-Right"};
  for (int i = 0; i < 4; ++i) {
    Object& h = scene.CreateObject(arrows[i], &pad);
    UiRect& r = h.Add<UiRect>();
    // Anchors at opposite corners with a zero size make each arrow exactly as large as the pad,
    // 192 by 192, so its art lines up without offsets.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
    h.Add<UiImage>().sprite = atlas.Find(arrows[i]);
    // Every arrow starts hidden, leaving the plain pad as the resting picture.
    h.Deactivate();
    picture.highlights[i] = &h;
  }
  Object& readout = AddLabel(canvas, "", {0.5f, 0}, {0, 60}, 16);
  readout.Add<DemoInputReadout>().text = readout.FindInChildren<UiText>(true);
  AddExampleControlManager(canvas, controls);
}

}  // namespace bf
