// Routines: each wait kind, ownership, and stopping for good when the owner goes inactive.

#include <gtest/gtest.h>

#include "platform/core/routine.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"

namespace bf {
namespace {

// Runs coroutines on an engine that is stepped by hand, and checks when each one resumes and what
// ends it early: its owner going inactive, being destroyed or stopping its routines. The
// coroutines report through pointers into the test, so what those point to must outlive the frames
// that are run. A routine count of zero shows that finished and stopped routines are also let go.
// The last test starts its routine from a contact callback, to pin down what a physics wait means
// inside a step.
struct Plain : Component {};

class Routines : public ::testing::Test {
 protected:
  Engine engine;
  Object& object = engine.scene.CreateObject("o");
  Plain& owner = object.Add<Plain>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
  }
};

Routine Steps(std::vector<int>* log, bool* flag) {
  log->push_back(1);  // runs at once, up to the first wait
  co_await NextFrame();
  log->push_back(2);
  // The lambda holds the pointer, not the value, so it sees the test set the flag later.
  co_await WaitUntil([flag] { return *flag; });
  log->push_back(3);
  co_await WaitPhysicsStep();
  log->push_back(4);
  co_await WaitSeconds(0.25f);
  log->push_back(5);
}

TEST_F(Routines, EachWaitResumesWhenItsConditionHolds) {
  std::vector<int> log;
  bool flag = false;
  owner.StartRoutine(Steps(&log, &flag));
  EXPECT_EQ(log, (std::vector<int>{1}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  Frames(5);
  EXPECT_EQ(log.size(), 2u);
  flag = true;
  Frames(1);
  EXPECT_EQ(log.size(), 3u);
  Frames(3);  // at least one physics step has come by
  EXPECT_EQ(log.size(), 4u);
  // Ten frames are about 0.17 s, and even with the frames that may have passed since the wait
  // began that is short of 0.25 s. The next ten go past it.
  Frames(10);
  EXPECT_EQ(log.size(), 4u);
  Frames(10);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(engine.routines.Count(), 0u);
}

Routine WaitThenMark(float seconds, bool* done) {
  co_await WaitSeconds(seconds);
  *done = true;
}

TEST_F(Routines, StopForGoodWhenTheOwnerGoesInactive) {
  bool done = false;
  owner.StartRoutine(WaitThenMark(0.1f, &done));
  object.Deactivate();
  object.Activate();  // coming back does not revive it
  // Half a second, far past the 0.1 s wait, so a routine that was merely paused would have
  // finished.
  Frames(30);
  EXPECT_FALSE(done);
  EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(Routines, RoutineStartedOnAnotherComponentBelongsToIt) {
  Object& other = engine.scene.CreateObject("other");
  Plain& otherOwner = other.Add<Plain>();
  bool done = false;
  otherOwner.StartRoutine(WaitThenMark(0.1f, &done));
  object.Deactivate();  // not the owner
  Frames(10);
  EXPECT_TRUE(done);
}

TEST_F(Routines, StopAllRoutinesAndDestroyedOwners) {
  bool a = false, b = false;
  owner.StartRoutine(WaitThenMark(0.1f, &a));
  owner.StopAllRoutines();
  Object& doomed = engine.scene.CreateObject("doomed");
  doomed.Add<Plain>().StartRoutine(WaitThenMark(0.1f, &b));
  engine.scene.Destroy(doomed);
  Frames(20);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

Routine DeactivateOwnerThenWait(Object* owner, std::vector<int>* log) {
  log->push_back(1);
  // The routine is stopped while it is still running, so its frame has to stay alive until the
  // next wait suspends it.
  owner->Deactivate();  // like a shell returning itself to its pool
  log->push_back(2);    // the current run goes on up to its next wait
  co_await NextFrame();
  log->push_back(3);
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnerEndsAtItsNextWait) {
  std::vector<int> log;
  owner.StartRoutine(DeactivateOwnerThenWait(&object, &log));
  Frames(3);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  EXPECT_EQ(engine.routines.Count(), 0u);
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

Routine NoteSteps(const Clock* clock, std::vector<long>* steps) {
  steps->push_back(clock->PhysicsStepCount());
  co_await WaitPhysicsStep();
  steps->push_back(clock->PhysicsStepCount());
}

struct StartsOnContact : Component {
  std::vector<long> steps;
  // The routine runs up to its first wait inside this callback, so the first count is taken during
  // the step that found the contact.
  void OnContactBegin(BoxShape&) override { StartRoutine(NoteSteps(&GetClock(), &steps)); }
};

TEST(RoutinePhysicsWait, AskedForInsideAStepItWaitsForTheNextStep) {
  Engine engine;
  Object& wall = engine.scene.CreateObject("wall");
  wall.Add<BoxShape>(Vec2{1, 1});
  Object& mover = engine.scene.CreateObject("mover");
  mover.Add<BoxShape>(Vec2{1, 1});
  mover.Add<Body>();
  auto& c = mover.Add<StartsOnContact>();
  for (int i = 0; i < 10; ++i) engine.Frame(Clock::kPhysicsStep);
  ASSERT_EQ(c.steps.size(), 2u);
  // Resuming within the same step would note the same count twice; skipping a step would give a
  // difference of 2.
  EXPECT_EQ(c.steps[1], c.steps[0] + 1);
}

}  // namespace
}  // namespace bf
