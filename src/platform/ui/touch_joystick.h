#pragma once
// The on-screen joystick: a finger drags the knob, the axes follow.

#include <cstdint>
#include <functional>

#include "platform/core/math.h"
#include "platform/ui/touch_control.h"

namespace bf {

/// Sits on the touch zone (a UiRect); `base` is the ring picture, `knob` its child that follows
/// the finger. Feeds "Horizontal" and "Vertical" as InputSource::Touch: the knob's offset over
/// `radius`, each axis -1..1, exactly 0 inside the dead zone and when released. One finger
/// steers at a time; others on the zone are ignored.
class TouchJoystick : public TouchControl {
 public:
  Object* base = nullptr;
  Object* knob = nullptr;
  /// Canvas units of knob travel for a full deflection.
  float radius = 72;
  /// Deflections shorter than this fraction of the radius read as centred.
  float deadZone = 0.2f;
  /// A finger took the stick / let it go (the scene hides its hint picture with them).
  std::function<void()> onTouchBegin;
  std::function<void()> onTouchEnd;

  bool IsHeld() const { return held_; }
  /// The current axes.
  Vec2 Value() const { return value_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 protected:
  void Release() override;

 private:
  void Steer(const PointerEvent& event);
  void Feed(Vec2 value);
  bool held_ = false;
  std::int64_t finger_ = 0;
  Vec2 value_;
};

}  // namespace bf
