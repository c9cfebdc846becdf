#pragma once
// The touch controls kit's default layout: the joystick at the lower left, the fire button at
// the lower right.

#include "platform/render/sprite_atlas.h"

namespace bf {

class Object;
class TouchButton;
class TouchJoystick;

/// The pictures of the controls (any may be null: a plain box is drawn then).
struct TouchControlsLook {
  Sprite joystickBase = nullptr;
  Sprite joystickKnob = nullptr;
  Sprite fire = nullptr;
  Sprite firePressed = nullptr;
};

struct TouchControls {
  TouchJoystick* joystick = nullptr;
  TouchButton* fireButton = nullptr;
};

/// Builds both controls under `canvas` (an object with a UiCanvas), hidden; Show them when
/// play begins. Sizes are canvas units for a 1280 x 720 reference: a 300-unit touch zone
/// around a 192-unit ring, and a 144-unit fire button, each 40 units in from the corners.
TouchControls BuildTouchControls(Object& canvas, const TouchControlsLook& look);

}  // namespace bf
