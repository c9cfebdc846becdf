#include "app/start_steps.h"

#include <gtest/gtest.h>

#include <string>

namespace bf {
namespace {

using Result = StartSteps::Result;
using namespace std::chrono_literals;

// Steps that write what they did into `trace`, on a clock that moves only when a step works:
// each piece of the sliced step and each whole step takes 3 ms.
struct Start {
  StartSteps steps;
  StartSteps::Clock::time_point time{};
  std::string trace;
  int piecesLeft = 5;

  Start() {
    steps.now = [this] { return time; };
    steps.AddSliced("pieces", [this] {
      while (piecesLeft > 0 && !steps.SliceSpent()) {
        trace += 'p';
        time += 3ms;
        --piecesLeft;
      }
      return piecesLeft == 0 ? Result::kDone : Result::kMore;
    });
    for (char name : {'a', 'b'}) {
      steps.Add("whole", [this, name] {
        trace += name;
        time += 3ms;
        return true;
      });
    }
  }
};

TEST(StartStepsTest, ADesktopRunsEveryStepInOneGo) {
  Start start;
  EXPECT_EQ(start.steps.RunAll(), Result::kDone);
  EXPECT_EQ(start.trace, "pppppab");
  EXPECT_TRUE(start.steps.Finished());
}

TEST(StartStepsTest, ASliceRunsUntilSpentAndAWholeStepOnlyBeginsOne) {
  Start start;
  std::string told;
  start.steps.onStepRan = [&](const char* name, StartSteps::Clock::time_point began,
                              StartSteps::Clock::time_point ended) {
    told += std::string(name) + " " + std::to_string((ended - began) / 1ms) + "; ";
  };
  // 8 ms a slice: three pieces (9 ms); the last two, which leave the slice before the first
  // whole step (the two together would be one long task); then each whole step alone.
  EXPECT_EQ(start.steps.RunSlice(), Result::kMore);
  EXPECT_EQ(start.trace, "ppp");
  EXPECT_EQ(start.steps.Done(), 0u);
  EXPECT_EQ(start.steps.RunSlice(), Result::kMore);
  EXPECT_EQ(start.trace, "ppppp");
  EXPECT_EQ(start.steps.Done(), 1u);
  EXPECT_EQ(start.steps.RunSlice(), Result::kMore);
  EXPECT_EQ(start.trace, "pppppa");
  EXPECT_EQ(start.steps.RunSlice(), Result::kDone);
  EXPECT_EQ(start.trace, "pppppab");
  EXPECT_EQ(start.steps.Done(), start.steps.Count());
  // Each call is told with its own span, a sliced step once a slice.
  EXPECT_EQ(told, "pieces 9; pieces 6; whole 3; whole 3; ");
}

TEST(StartStepsTest, AFailedStepEndsTheStart) {
  Start start;
  start.steps.Add("failing", [] { return false; });
  start.steps.Add("after the failure", [&start] {
    start.trace += 'x';
    return true;
  });
  EXPECT_EQ(start.steps.RunAll(), Result::kFailed);
  EXPECT_EQ(start.steps.RunSlice(), Result::kFailed);
  EXPECT_EQ(start.trace, "pppppab");
  EXPECT_FALSE(start.steps.Finished());
}

}  // namespace
}  // namespace bf
