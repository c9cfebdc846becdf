// Game time against unscaled time: a time scale of 0 freezes everything on game time.

#include <gtest/gtest.h>

#include "platform/core/routine.h"
#include "platform/engine.h"
#include "platform/headless/headless_runner.h"
#include "support/recorder.h"

namespace bf {
namespace {

// Counts the physics steps it receives, which shows how many fit into the frames that were run.
struct Counter : Component {
  int physicsSteps = 0;
  void OnPhysicsStep() override { ++physicsSteps; }
};

// Sets the flag after half a second on the chosen clock. The flag must outlive the routine, which
// keeps just the pointer.
Routine Mark(bool* flag, bool unscaled) {
  if (unscaled) {
    co_await WaitUnscaledSeconds(0.5f);
  } else {
    co_await WaitSeconds(0.5f);
  }
  *flag = true;
}

TEST(Time, ScaleZeroFreezesGameTimeButNotUnscaledTime) {
  Engine engine;
  Object& o = engine.scene.CreateObject("o");
  auto& c = o.Add<Counter>();
  bool timer = false, scaledRoutine = false, unscaledRoutine = false;
  bool scaledCall = false, unscaledCall = false;
  // One frame at normal speed first, so game time stands at 1/60 when it freezes. The scale is set
  // to 0 before any wait starts, so none of them gains a head start.
  engine.Frame(1.0f / 60);
  engine.clock.SetTimeScale(0);
  c.Schedule("t", 0.5f, [&] { timer = true; });
  c.StartRoutine(Mark(&scaledRoutine, false));
  c.StartRoutine(Mark(&unscaledRoutine, true));
  engine.tweens.CallAfter(0.5f, [&] { scaledCall = true; });
  engine.tweens.CallAfter(
      0.5f, [&] { unscaledCall = true; }, /*unscaled=*/true);
  Object& moving = engine.scene.CreateObject("moving");
  engine.tweens.MoveX(moving, 1, 0.5f);
  const int stepsBefore = c.physicsSteps;
  // A full second, twice what each wait needs. Those on unscaled time finish; those on game time
  // must not have moved at all.
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(c.physicsSteps, stepsBefore);
  EXPECT_FALSE(timer);
  EXPECT_FALSE(scaledRoutine);
  EXPECT_FALSE(scaledCall);
  EXPECT_EQ(moving.Position().x, 0);
  EXPECT_TRUE(unscaledRoutine);
  EXPECT_TRUE(unscaledCall);
  // The first frame and the 60 frozen ones add up to 61/60 of unscaled time.
  EXPECT_NEAR(engine.clock.UnscaledTime(), 61.0 / 60, 1e-4);
  EXPECT_NEAR(engine.clock.Time(), 1.0 / 60, 1e-6);

  engine.clock.SetTimeScale(1);
  // Forty frames are about 0.67 seconds, enough for the frozen waits to run their whole half
  // second now.
  for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60);
  EXPECT_TRUE(timer);
  EXPECT_TRUE(scaledRoutine);
  EXPECT_TRUE(scaledCall);
  EXPECT_FLOAT_EQ(moving.Position().x, 1);
  EXPECT_GT(c.physicsSteps, stepsBefore);
}

TEST(Time, PhysicsStepsFollowGameTimeAtAnyFrameRate) {
  for (float fps : {30.0f, 60.0f, 144.0f, 300.0f}) {
    Engine engine;
    auto& c = engine.scene.CreateObject("o").Add<Counter>();
    const int frames = static_cast<int>(fps);  // one second
    for (int i = 0; i < frames; ++i) engine.Frame(1.0f / fps);
    // Fifty steps a second means 0.02 seconds each. At 30 fps some frames hold two steps, at 300
    // fps most hold none. The margin of one allows for a step that falls right at the end.
    EXPECT_NEAR(c.physicsSteps, 50, 1) << fps << " fps";
  }
}

// A battle begins after any stretch of menus: from a restart on, the steps of each frame are
// those of an engine that just began, whatever part of a step had passed.
TEST(Time, RestartedPhysicsStepsFallAsOnAFreshClock) {
  // Returns the number of steps in each of 12 frames after a restart. Two frames beforehand, for
  // example, last 33.3 ms: one step and 13.3 ms left over, which would shift the later steps if
  // the restart kept it.
  const auto stepsPerFrame = [](int framesBefore) {
    Engine engine;
    auto& c = engine.scene.CreateObject("o").Add<Counter>();
    for (int i = 0; i < framesBefore; ++i) engine.Frame(1.0f / 60);
    engine.clock.RestartPhysicsSteps();
    std::vector<int> steps;
    for (int i = 0; i < 12; ++i) {
      const int before = c.physicsSteps;
      engine.Frame(1.0f / 60);
      steps.push_back(c.physicsSteps - before);
    }
    return steps;
  };
  const std::vector<int> fresh = stepsPerFrame(0);
  for (int before : {1, 2, 37}) EXPECT_EQ(stepsPerFrame(before), fresh) << before << " frames";
}

TEST(Time, LongFramesAreClampedAndFrameTimeIsScaled) {
  Engine engine;
  engine.Frame(5.0f);
  // A five-second frame, as after a stall, counts as no more than the maximum.
  EXPECT_FLOAT_EQ(engine.clock.DeltaTime(), Clock::kMaxFrameTime);
  engine.clock.SetTimeScale(0.5f);
  engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(engine.clock.DeltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(engine.clock.UnscaledDeltaTime(), 0.02f);
}

// Scripted runs step until something happens, never past a frame limit or a quit.
TEST(Time, RunUntilStopsAtTheConditionTheLimitOrAQuit) {
  Engine engine;
  HeadlessRunner runner(engine, 0.1f);
  EXPECT_TRUE(runner.RunUntil([&] { return engine.clock.Time() >= 0.95; }));
  // Frames of 0.1 seconds pass 0.95 at the tenth, so the clock stops at 1.0.
  EXPECT_NEAR(engine.clock.Time(), 1.0, 1e-4);
  EXPECT_TRUE(runner.RunUntil([] { return true; }));
  EXPECT_NEAR(engine.clock.Time(), 1.0, 1e-4) << "a condition that already holds runs no frame";
  // The limit of 5 frames adds half a second, and running out of frames returns false.
  EXPECT_FALSE(runner.RunUntil([] { return false; }, 5));
  EXPECT_NEAR(engine.clock.Time(), 1.5, 1e-4);
  engine.app.Quit();
  // After a quit the run returns false at once and the clock stays where it was.
  EXPECT_FALSE(runner.RunUntil([] { return false; }));
  EXPECT_NEAR(engine.clock.Time(), 1.5, 1e-4);
}

}  // namespace
}  // namespace bf
