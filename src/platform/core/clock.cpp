#include "platform/core/clock.h"

#include <algorithm>

namespace bf {

void Clock::BeginFrame(float realFrameTime) {
  const float dt = std::clamp(realFrameTime, 0.0f, kMaxFrameTime);
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  unscaledTime_ += dt;
  deltaTime_ = dt * timeScale_;
  time_ += deltaTime_;
}

bool Clock::TakePhysicsStep() {
  // A small slack keeps 0.02 s steps from slipping a frame on float rounding.
  if (physicsTime_ + kPhysicsStep > time_ + 1e-7) return false;
  physicsTime_ += kPhysicsStep;
  ++physicsSteps_;
  return true;
}

}  // namespace bf
