// The frame order of frame_order.h, observed through the phases and through the steps a
// component receives.

#include <gtest/gtest.h>

#include "platform/core/routine.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/box_shape.h"
#include "support/recorder.h"

namespace bf {
namespace {

using test::IndexOf;
using test::Recorder;

// The order is written out here as well as in kFrameOrder, so a change to the table has to be made
// in this list too.
TEST(FrameOrder, PhasesRunInTheWrittenOrder) {
  Engine engine;
  std::vector<FramePhase> seen;
  engine.SetPhaseObserver([&](FramePhase p) { seen.push_back(p); });
  engine.Frame(1.0f / 60);
  const std::vector<FramePhase> expected{
      FramePhase::Input,  FramePhase::Time,    FramePhase::Physics,
      FramePhase::Starts, FramePhase::Updates, FramePhase::Routines,
      FramePhase::Timers, FramePhase::Tweens,  FramePhase::EndOfFrame};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(std::vector<FramePhase>(std::begin(kFrameOrder), std::end(kFrameOrder)), expected);
}

// Asked for in the middle of a frame, an action waits for the next one and runs before all of
// its phases; one it asks for in turn waits for the frame after.
TEST(FrameOrder, WhatIsAskedForBeforeTheNextFrameRunsBeforeItsPhases) {
  // With nine phases, the first frame fills entries 0 to 8, "asked" lands at 9, the second frame
  // fills 10 to 18, and "asked again" lands at 19, which is 2 * 9 + 1.
  Engine engine;
  std::vector<std::string> seen;
  engine.SetPhaseObserver([&](FramePhase p) {
    seen.push_back(p == FramePhase::Input ? "input" : "phase");
    // Updates is entry 5 of the first frame but entry 15 of the second, so the size limit lets
    // only the first frame ask.
    if (p == FramePhase::Updates && seen.size() < 10) {
      engine.BeforeNextFrame([&] {
        seen.push_back("asked");
        engine.BeforeNextFrame([&] { seen.push_back("asked again"); });
      });
    }
  });
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(engine.WaitingForNextFrame()) << "its picture would be half changed";
  for (int i = 0; i < 2; ++i) engine.Frame(1.0f / 60);
  EXPECT_FALSE(engine.WaitingForNextFrame());
  const auto at = [&](const std::string& what) { return IndexOf(seen, what); };
  const int frame = static_cast<int>(std::size(kFrameOrder));
  EXPECT_EQ(at("asked"), frame) << "first in the second frame";
  EXPECT_EQ(at("asked again"), 2 * frame + 1) << "first in the third";
}

// Resumes once a physics step is done, which the test expects after the contact callbacks and
// before the updates.
Routine AfterPhysics(Recorder* r) {
  co_await WaitPhysicsStep();
  r->Note("routine-physics");
}

// Resumes in the Routines phase of the next frame, and so after that frame's updates.
Routine AfterFrame(Recorder* r) {
  co_await NextFrame();
  r->Note("routine-frame");
}

TEST(FrameOrder, StepsOfOneFrameArriveInOrder) {
  Engine engine;
  std::vector<std::string> log;
  Object& wall = engine.scene.CreateObject("wall");
  wall.Add<BoxShape>(Vec2{1, 1});
  Object& mover = engine.scene.CreateObject("mover");
  // Close enough for the two boxes to overlap, so the physics step reports the contact as
  // m.begin:wall.
  mover.SetPosition({0.9f, 0});
  mover.Add<BoxShape>(Vec2{1, 1});
  mover.Add<Body>();
  auto& r = mover.Add<Recorder>(&log, "m");
  engine.Frame(1.0f / 60);  // first-frame steps; the frame ends before a physics step is due
  // Without this an update noted in the first frame could be found in place of the one being
  // measured.
  log.clear();
  r.StartRoutine(AfterPhysics(&r));
  r.StartRoutine(AfterFrame(&r));
  // Timer and tween both have no delay and fall due in the same frame, so only the order of the
  // phases separates them.
  r.Schedule("timer", 0, [&] { r.Note("timer"); });
  GetTweens().CallAfter(0, [&] { r.Note("tween"); });
  Object& doomed = engine.scene.CreateObject("doomed");
  doomed.Add<Recorder>(&log, "d");
  engine.Frame(1.0f / 60);  // doomed gets its start this frame
  // Called between frames, this takes effect at the end of the next one, which puts d.destroy
  // behind all the steps of the frame before.
  engine.scene.Destroy(doomed);
  engine.Frame(1.0f / 60);
  const std::vector<std::string> order{"m.physics", "m.begin:wall",    "m.routine-physics",
                                       "m.update",  "m.routine-frame", "m.timer",
                                       "m.tween",   "d.destroy"};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    // A missing entry has index -1, which would pass as earlier than anything, so its presence is
    // checked first.
    ASSERT_NE(IndexOf(log, order[i]), -1) << order[i];
    EXPECT_LT(IndexOf(log, order[i]), IndexOf(log, order[i + 1]))
        << order[i] << " then " << order[i + 1];
  }
}

// The first object holds x and z, the other holds y. Grouping by object would give x, z, y, but
// the expected order follows the Add calls, whatever the objects are called.
TEST(FrameOrder, WithinAPhaseComponentsRunInCreationOrder) {
  Engine engine;
  std::vector<std::string> log;
  Object& second = engine.scene.CreateObject("second-by-name");
  Object& first = engine.scene.CreateObject("first-by-name");
  second.Add<Recorder>(&log, "x");
  first.Add<Recorder>(&log, "y");
  second.Add<Recorder>(&log, "z");
  engine.Frame(1.0f / 60);
  EXPECT_LT(IndexOf(log, "x.update"), IndexOf(log, "y.update"));
  EXPECT_LT(IndexOf(log, "y.update"), IndexOf(log, "z.update"));
}

}  // namespace
}  // namespace bf
