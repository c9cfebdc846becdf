#pragma once
// The engine: every subsystem of one running game, and the frame that drives them.

#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/core/application.h"
#include "platform/core/clock.h"
#include "platform/core/preferences.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/timer_scheduler.h"
#include "platform/core/tween_manager.h"
#include "platform/frame_order.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

/// One engine exists at a time (a test makes its own); game code reaches it through Get().
/// Making one first runs StaticResets::ResetAll, so program-wide state starts over with it.
/// Members are destroyed in reverse order: the scene goes first, while the rest still exists.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine. Asserts when there is none.
  static Engine& Get();
  static bool Exists();

  /// Runs one frame of `realFrameTime` seconds (see frame_order.h).
  void Frame(float realFrameTime);
  /// Runs `action` at the start of the next frame, before any of its phases: what is asked for
  /// in the middle of a frame (a key press on a page) then begins on a whole frame.
  void BeforeNextFrame(std::function<void()> action) {
    beforeNextFrame_.push_back(std::move(action));
  }
  /// Something asked for waits for the next frame: a picture of this one would show a page
  /// half changed (a battle's page without its battle), so the window keeps the last one.
  bool WaitingForNextFrame() const { return !beforeNextFrame_.empty(); }
  /// Observes each phase as it begins (tests pin the frame order with it).
  void SetPhaseObserver(std::function<void(FramePhase)> observer) {
    phaseObserver_ = std::move(observer);
  }

  /// The sound card; a silent one until a back end installs its own.
  AudioOutput& Audio() { return *audio_; }
  void SetAudioOutput(std::unique_ptr<AudioOutput> output);

 private:
  // First member, so destroyed last: Get() stays valid while the others are torn down.
  struct Registration {
    explicit Registration(Engine* engine);
    ~Registration();
  } registration_;

 public:
  Clock clock;
  Input input;
  Random random;
  Preferences prefs;
  Application app;
  /// Every sprite and animation; filled once at start-up.
  SpriteAtlas atlas;

 private:
  std::unique_ptr<AudioOutput> audio_;

 public:
  PhysicsWorld physics;
  TimerScheduler timers;
  RoutineScheduler routines{clock};
  TweenManager tweens{clock};
  Scene scene;

 private:
  void RunPhase(FramePhase phase, float realFrameTime);
  std::function<void(FramePhase)> phaseObserver_;
  std::vector<std::function<void()>> beforeNextFrame_, startingFrame_;
};

// Short ways in for game code.
inline Clock& GetClock() {
  return Engine::Get().clock;
}
inline Input& GetInput() {
  return Engine::Get().input;
}
inline Random& GetRandom() {
  return Engine::Get().random;
}
inline Preferences& GetPrefs() {
  return Engine::Get().prefs;
}
inline Application& GetApp() {
  return Engine::Get().app;
}
inline PhysicsWorld& GetPhysics() {
  return Engine::Get().physics;
}
inline TweenManager& GetTweens() {
  return Engine::Get().tweens;
}
inline Scene& GetScene() {
  return Engine::Get().scene;
}

}  // namespace bf
