/*
 * Drives an engine by hand at a fixed frame time; the multi-frame methods go through Step and stop
 * once the application asks to quit.
 */
#include "platform/headless/headless_runner.h"

#include <cmath>

#include "platform/engine.h"

namespace bf {

void HeadlessRunner::Step() {
  engine_.Frame(frameTime_);
  if (afterFrame_) afterFrame_();
}

void HeadlessRunner::StepFrames(int frames) {
  for (int i = 0; i < frames && !engine_.app.QuitRequested(); ++i) Step();
}

void HeadlessRunner::RunFor(double seconds) {
  // Subtracting 1e-6 keeps rounding from adding a frame.
  const int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-6));
  const double end = engine_.clock.Time() + seconds - 1e-9;
  // Slowed time gets up to four times the frames: at scale 0.5, 60 planned frames become about 120
  // of the 240 allowed.
  for (int i = 0; i < frames * 4 && !engine_.app.QuitRequested(); ++i) {
    if (engine_.clock.Time() >= end || (i >= frames && engine_.clock.TimeScale() == 0)) break;
    Step();
  }
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !engine_.app.QuitRequested(); ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace bf
