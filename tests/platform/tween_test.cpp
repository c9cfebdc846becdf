// Tweens: eases, delay, completion, kill, pause and resume, unscaled time, delayed calls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/ui_rect.h"

namespace bf {
namespace {

class Tweens : public ::testing::Test {
 protected:
  Engine engine;
  Object& target = engine.scene.CreateObject("target");
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 100 + 0.5f); ++i) engine.Frame(0.01f);
  }
};

TEST(Ease, CurvesHitTheirEndsAndOvershoot) {
  for (Ease e : {Ease::Linear, Ease::OutBack, Ease::InBack}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);       // overshoots past the target
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 2.0f), 0.0f);  // pulls back before leaving
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 2.0f), Evaluate(Ease::InBack, 0.3f));
}

// Slots are reused last-freed first; tweens ending on one frame still complete in the order
// they were made, so what they do then does not hang on how the slots were used before.
TEST_F(Tweens, TweensEndingTogetherCompleteInTheOrderMade) {
  std::vector<std::string> done;
  for (const char* early : {"a", "b", "c"})
    engine.tweens.CallAfter(0.1f, [&, early] { done.push_back(early); });
  Seconds(0.2f);
  for (const char* late : {"d", "e"})
    engine.tweens.CallAfter(0.1f, [&, late] { done.push_back(late); });
  Seconds(0.2f);
  EXPECT_EQ(done, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(Tweens, MoveWithDelayThenComplete) {
  bool completed = false;
  engine.tweens.MoveY(target, -10, 1.0f).SetDelay(0.5f).WhenDone([&] { completed = true; });
  Seconds(0.5f);
  EXPECT_NEAR(target.Position().y, 0, 0.03);
  Seconds(0.5f);
  EXPECT_NEAR(target.Position().y, -5, 0.15);
  EXPECT_EQ(target.Position().x, 0);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(target.Position().y, -10);
  EXPECT_TRUE(completed);
}

TEST_F(Tweens, KillEndsWithoutCompletingPauseAndResumeHold) {
  bool completed = false;
  engine.tweens.Scale(target, 2.0f, 1.0f).WhenDone([&] { completed = true; });
  Seconds(0.3f);
  engine.tweens.Pause(target);
  const float paused = target.LocalScale().x;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(target.LocalScale().x, paused);
  engine.tweens.Resume(target);
  Seconds(0.2f);
  EXPECT_GT(target.LocalScale().x, paused);
  EXPECT_EQ(engine.tweens.Kill(target), 1);
  Seconds(1);
  EXPECT_FALSE(completed);
  EXPECT_LT(target.LocalScale().x, 2.0f);
}

TEST_F(Tweens, UnscaledTweenRunsWhilePausedAndInactiveTargetsStillMove) {
  auto& rect = target.Add<UiRect>();
  target.Deactivate();
  engine.tweens.MoveOffset(target, {100, 0}, 0.5f).SetUnscaled();
  engine.clock.SetTimeScale(0);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(rect.offset.x, 100);
}

TEST_F(Tweens, OutBackScaleOvershootsThenSettles) {
  engine.tweens.Scale(target, 1.5f, 0.4f).WithEase(Ease::OutBack);
  float peak = 0;
  for (int i = 0; i < 50; ++i) {
    engine.Frame(0.01f);
    peak = std::max(peak, target.LocalScale().x);
  }
  EXPECT_GT(peak, 1.5f);
  EXPECT_FLOAT_EQ(target.LocalScale().x, 1.5f);
}

TEST_F(Tweens, DestroyedTargetEndsItsTweenSilently) {
  bool completed = false;
  engine.tweens.Move(target, {1, 1, 0}, 0.2f).WhenDone([&] { completed = true; });
  engine.scene.Destroy(target);
  Seconds(0.5f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(engine.tweens.ActiveCount(), 0);
}

// A completion's capture, small enough to sit in the action or too large for it, runs once
// when the tween completes and is released once, whether the tween completed or was killed.
TEST_F(Tweens, ACompletionRunsOnceAndItsCaptureIsReleasedOnce) {
  struct Large {
    char bytes[2 * InlineAction::kBytes] = {};
  };
  for (bool kill : {false, true}) {
    auto token = std::make_shared<int>(0);
    engine.tweens.MoveX(target, 1, 0.1f).WhenDone([token] { ++*token; });
    engine.tweens.CallAfter(0.1f, [token, large = Large{}] { *token += 10 + large.bytes[0]; });
    EXPECT_EQ(token.use_count(), 3);
    if (kill) {
      engine.tweens.Kill(target);
    }
    Seconds(0.3f);
    EXPECT_EQ(*token, kill ? 10 : 11) << (kill ? "killed" : "completed");
    EXPECT_EQ(token.use_count(), 1) << (kill ? "killed" : "completed");
  }
}

// More tweens at once than the slots made ahead: every one of them completes.
TEST_F(Tweens, MoreTweensThanTheSlotsMadeAheadAllComplete) {
  int done = 0;
  for (int i = 0; i < 600; ++i) engine.tweens.CallAfter(0.05f, [&done] { ++done; });
  Seconds(0.1f);
  EXPECT_EQ(done, 600);
  EXPECT_EQ(engine.tweens.ActiveCount(), 0);
}

struct Stepper : Component {
  bool moving = false;
  int steps = 0;
  void OnUpdate() override {
    if (moving) return;
    moving = true;
    GetTweens()
        .Move(GetObject(), GetObject().Position() + Vec3{0.12f, 0, 0}, 0.1f)
        .WhenDone([this] {
          moving = false;
          ++steps;
        });
  }
};

TEST_F(Tweens, AStepAskedForEveryFrameTakesItsDurationPlusOneFrame) {
  auto& stepper = target.Add<Stepper>();
  int frames = 0;
  while (stepper.steps < 3 && frames < 100) {
    engine.Frame(1.0f / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 3 * 7);  // 6 frames of 1/60 s, plus the frame on which it was asked for
  EXPECT_NEAR(target.Position().x, 0.36f, 1e-5);
}

}  // namespace
}  // namespace bf
