#pragma once
// Game time, unscaled time, frame time and the time scale.

namespace bf {

class Clock {
 public:
  /// Game time between two physics steps.
  static constexpr float kPhysicsStep = 0.02f;
  /// A longer frame is cut to this, so a stall does not become a leap.
  static constexpr float kMaxFrameTime = 0.1f;

  /// Game time in seconds (scaled), since the engine started.
  double Time() const { return time_; }
  /// Real seconds since the engine started; the time scale does not touch it.
  double UnscaledTime() const { return unscaledTime_; }
  /// This frame's game time step (scaled); inside a physics step, the physics step.
  float DeltaTime() const { return inPhysicsStep_ ? kPhysicsStep : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float TimeScale() const { return timeScale_; }
  /// 0 freezes everything on game time (physics, timers, routines, tweens); 1 is normal.
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// The physics steps count from now: the next one is due a whole step of game time later,
  /// however much of a step had passed (a battle's steps then fall alike whenever it began).
  void RestartPhysicsSteps() { physicsTime_ = time_; }
  /// Frames run so far; the first frame is 1.
  long FrameCount() const { return frameCount_; }
  /// Physics steps begun so far (the one running counts).
  long PhysicsStepCount() const { return physicsSteps_; }

  // Driven by the engine.
  void BeginFrame(float realFrameTime);
  /// True while another physics step is due this frame; advances the step clock.
  bool TakePhysicsStep();
  void SetInPhysicsStep(bool in) { inPhysicsStep_ = in; }

 private:
  double time_ = 0;
  double unscaledTime_ = 0;
  double physicsTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  bool inPhysicsStep_ = false;
  long frameCount_ = 0;
  long physicsSteps_ = 0;
};

}  // namespace bf
