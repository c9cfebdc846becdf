/*
 * Moves an object in a straight line between two points, swapping the target and turning the
 * sprite on each arrival.
 */
#include "examples/demo_mover.h"

#include <cmath>

#include "platform/engine.h"

namespace bf {

void DemoMover::OnStart() {
  GetObject().SetPosition(Vec3(from));
  Face();
}

void DemoMover::OnUpdate() {
  Object& o = GetObject();
  const Vec2 target = forward_ ? to : from;
  const Vec2 p = o.Position().xy();
  const Vec2 d = target - p;
  const float step = speed * Engine::Get().clock.DeltaTime();
  // Snapping to the target prevents overshoot, and catching a zero distance here keeps the
  // division below valid.
  if (d.Length() <= step) {
    o.SetPosition(Vec3(target));
    forward_ = !forward_;
    Face();
    return;
  }
  o.SetPosition(Vec3(p + d * (step / d.Length())));
}

void DemoMover::Face() {
  const Vec2 d = (forward_ ? to : from) - GetObject().Position().xy();
  // The art faces up, so 90 is taken off: heading right gives 0 - 90 = -90, heading left 180 - 90
  // = 90. The result is then rounded to a quarter turn.
  const float degrees = std::atan2(d.y, d.x) * 57.29578f - 90;
  GetObject().SetLocalRotation(std::round(degrees / 90) * 90);
}

}  // namespace bf
