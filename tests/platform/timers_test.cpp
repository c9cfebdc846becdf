// Named timers: once and repeating, cancelled by name or all, firing on inactive objects.

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace bf {
namespace {

struct Plain : Component {};

class Timers : public ::testing::Test {
 protected:
  Engine engine;
  Object& object = engine.scene.CreateObject("o");
  Plain& owner = object.Add<Plain>();
  // Adding 0.5 rounds to the nearest whole frame, so a float product just under a whole number
  // does not lose one: 0.9 s is 54 frames, 1.05 s is 63.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine.Frame(1.0f / 60);
  }
};

TEST_F(Timers, FireOnceAfterTheDelayEvenOnAnInactiveObject) {
  int fired = 0;
  owner.Schedule("Revive", 1.0f, [&] { ++fired; });
  object.Deactivate();
  Run(0.9f);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(owner.IsScheduled("Revive"));
  Run(0.2f);
  EXPECT_EQ(fired, 1);
  Run(2);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(owner.IsScheduled("Revive"));
}

TEST_F(Timers, RepeatAndCancelByNameOrAll) {
  int a = 0, b = 0, c = 0;
  owner.ScheduleRepeating("a", 0.5f, 0.5f, [&] { ++a; });
  owner.Schedule("b", 0.5f, [&] { ++b; });
  owner.Schedule("c", 0.5f, [&] { ++c; });
  owner.Cancel("b");
  // "a" falls due at about 0.5 s and 1 s, and the extra 0.05 s leaves three frames of slack after
  // the second.
  Run(1.05f);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  owner.CancelAllTimers();
  Run(1);
  EXPECT_EQ(a, 2);
}

TEST_F(Timers, TimersOfADestroyedObjectNeverFire) {
  int fired = 0;
  owner.Schedule("x", 0.1f, [&] { ++fired; });
  engine.scene.Destroy(object);
  Run(1);
  EXPECT_EQ(fired, 0);
  // The entry itself is gone too, not merely skipped when due.
  EXPECT_EQ(engine.timers.Count(), 0u);
}

TEST_F(Timers, ActionMayRescheduleItself) {
  int fired = 0;
  // A named std::function, because the lambda has to refer to itself; it is captured by reference
  // and so must outlive Run. The third call finds fired at 3 and ends the chain.
  std::function<void()> again = [&] {
    if (++fired < 3) owner.Schedule("again", 0.1f, again);
  };
  owner.Schedule("again", 0.1f, again);
  Run(1);
  EXPECT_EQ(fired, 3);
}

}  // namespace
}  // namespace bf
