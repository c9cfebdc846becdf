/*
 * Turns one finger's position into a knob offset and two axis values. Down and drag go through
 * Steer; up, hiding and deactivation go through Release. Both paths end in Feed, the one place
 * that stores `value_` and writes the touch axes.
 */
#include "platform/ui/touch_joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace bf {

void TouchJoystick::OnPointerDown(const PointerEvent& event) {
  if (!IsShown() || held_) return;
  held_ = true;
  finger_ = event.pointerId;
  Steer(event);
  if (onTouchBegin) onTouchBegin();
}

void TouchJoystick::OnPointerDrag(const PointerEvent& event) {
  if (held_ && event.pointerId == finger_) Steer(event);
}

void TouchJoystick::OnPointerUp(const PointerEvent& event) {
  if (held_ && event.pointerId == finger_) Release();
}

void TouchJoystick::Steer(const PointerEvent& event) {
  Object* ring = base ? base : &GetObject();
  UiNode node;
  Vec2 offset;
  if (FindUiNode(*ring, event.screen, node)) {
    offset = ScreenToCanvasDelta(node, event.position - node.screen.Center());
  }
  const float length = offset.Length();
  // Shortens the offset but keeps its direction: at radius 72, (144, 0) becomes (72, 0).
  if (radius > 0 && length > radius) offset = offset * (radius / length);
  if (knob) {
    if (UiRect* r = knob->Get<UiRect>()) r->offset = offset;
  }
  Vec2 value = radius > 0 ? offset / radius : Vec2{};
  // The rest of the range is not rescaled: at radius 72 the value steps from 0 to about 0.2 at
  // 14.4 units, while the knob moves from the start.
  if (value.Length() < deadZone) value = {};
  Feed(value);
}

void TouchJoystick::Feed(Vec2 value) {
  value_ = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
  if (Input* input = GetObject().GetScene().Service<Input>()) {
    input->SetAxis(InputSource::Touch, Input::kHorizontal, value_.x);
    input->SetAxis(InputSource::Touch, Input::kVertical, value_.y);
  }
}

void TouchJoystick::Release() {
  const bool wasHeld = held_;
  // Cleared before the callback runs, so a repeated Release (Hide, then OnDeactivate) reports the
  // end once.
  held_ = false;
  if (knob) {
    if (UiRect* r = knob->Get<UiRect>()) r->offset = {};
  }
  Feed({});
  if (wasHeld && onTouchEnd) onTouchEnd();
}

}  // namespace bf
