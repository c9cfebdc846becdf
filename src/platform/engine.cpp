/*
 * Owns the subsystems of a running game and drives them through the phases of a frame.
 * Construction registers the engine, lends the scene its clock and schedulers and provides it with
 * physics, input, atlas and audio. Frame first runs the actions queued for it, then hands each
 * phase of kFrameOrder to RunPhase.
 */
#include "platform/engine.h"

#include "platform/audio/silent_audio_output.h"
#include "platform/core/assert.h"
#include "platform/core/static_resets.h"

namespace bf {
namespace {
Engine* gEngine = nullptr;
}

Engine::Registration::Registration(Engine* engine) {
  BF_ASSERT(!gEngine,
            "only one bf::Engine may exist at a time; destroy the first before "
            "making another");
  // Runs while gEngine is still null and before the engine's other members are built, so a reset
  // must not call Engine::Get.
  StaticResets::ResetAll();
  gEngine = engine;
}

Engine::Registration::~Registration() {
  gEngine = nullptr;
}

Engine::Engine() : registration_(this), audio_(std::make_unique<SilentAudioOutput>()) {
  scene.Lend({&clock, &timers, &routines, &tweens});
  scene.SetTransformListener(&physics);
  scene.Provide(&physics);
  scene.Provide(&input);
  scene.Provide(&atlas);
  scene.Provide(audio_.get());
}

void Engine::SetAudioOutput(std::unique_ptr<AudioOutput> output) {
  // The old output is destroyed here, so the scene must be given the new pointer, and references
  // from Audio() end with it. `output` must not be null: the Time phase dereferences it.
  audio_ = std::move(output);
  scene.Provide(audio_.get());
}

Engine::~Engine() {
  // The destructor body runs before any member is destroyed, so prefs is still whole.
  prefs.Save();
}

Engine& Engine::Get() {
  BF_ASSERT(gEngine, "Engine::Get: no engine exists; create a bf::Engine first");
  return *gEngine;
}

bool Engine::Exists() {
  return gEngine != nullptr;
}

void Engine::Frame(float realFrameTime) {
  // Swapped out first: an action that asks for another leaves it to the frame after.
  std::swap(startingFrame_, beforeNextFrame_);
  for (std::function<void()>& action : startingFrame_) action();
  // Without this the next swap would put these actions back in the queue, to run again a frame
  // later.
  startingFrame_.clear();
  for (FramePhase phase : kFrameOrder) {
    if (phaseObserver_) phaseObserver_(phase);
    RunPhase(phase, realFrameTime);
  }
}

void Engine::RunPhase(FramePhase phase, float realFrameTime) {
  switch (phase) {
    case FramePhase::Input:
      input.BeginFrame();
      break;
    case FramePhase::Time:
      clock.BeginFrame(realFrameTime);
      audio_->Advance(clock.UnscaledDeltaTime());
      break;
    case FramePhase::Physics:
      // May run no step or several in one frame. The flag covers the callbacks, the physics update
      // and the resumed routines alike.
      while (clock.TakePhysicsStep()) {
        clock.SetInPhysicsStep(true);
        scene.RunPhysicsStepCallbacks();
        physics.Step(Clock::kPhysicsStep);
        routines.ResumeAfterPhysicsStep();
        clock.SetInPhysicsStep(false);
      }
      break;
    case FramePhase::Starts:
      scene.RunStarts();
      break;
    case FramePhase::Updates:
      scene.RunUpdates();
      break;
    case FramePhase::Routines:
      routines.ResumeFrame();
      break;
    case FramePhase::Timers:
      timers.RunDue(clock.Time());
      break;
    case FramePhase::Tweens:
      tweens.Update();
      break;
    case FramePhase::EndOfFrame:
      scene.RunEndOfFrame();
      // Comes after the scene's work, so preferences changed during it are included.
      prefs.SaveChanges();
      break;
  }
}

}  // namespace bf
