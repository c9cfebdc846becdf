#pragma once
// The headless back end: no window, no sound card, a fixed frame time, as fast as it can.

#include <functional>

namespace bf {

class Engine;

class HeadlessRunner {
 public:
  /// Runs frames of `frameTime` seconds on `engine`.
  HeadlessRunner(Engine& engine, float frameTime = 1.0f / 60.0f)
      : engine_(engine), frameTime_(frameTime) {}

  float FrameTime() const { return frameTime_; }
  /// One frame.
  void Step();
  /// `frames` frames, or fewer if the application quits.
  void StepFrames(int frames);
  /// Frames until `seconds` of game time have passed (at least one frame per call while time
  /// runs), or the application quits. A frozen clock (time scale 0) ends after the same number
  /// of frames the time would have taken at scale 1.
  void RunFor(double seconds);
  /// Frames until `done` holds, at most `maxFrames`; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000);
  /// Called after each frame (screenshots, scripted input).
  void SetAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }

 private:
  Engine& engine_;
  float frameTime_;
  std::function<void()> afterFrame_;
};

}  // namespace bf
