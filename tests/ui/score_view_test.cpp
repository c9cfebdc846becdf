// The floating score label: pop-up, text, rise and hide on game time.

#include <gtest/gtest.h>

#include "platform/core/object_template.h"
#include "platform/core/pool.h"
#include "platform/engine.h"
#include "platform/render/world_text.h"
#include "scene/player_templates.h"
#include "ui/score_view.h"

namespace bf {
namespace {

// Spawns score labels from a pool and steps the engine in fixed frames, checking text, height,
// scale and visibility at chosen moments of a label's life. Label places one before any frame
// runs; RunFor then advances game time, so successive calls in a test add up.
class ScoreViewTest : public ::testing::Test {
 protected:
  ScoreViewTest() : pool(engine.scene.CreateObject("Effect").Add<Pool>()) {}

  ScoreView& Label(Vec2 at, int score) {
    auto* view = pool.Spawn<ScoreView>(ScoreTemplate());
    view->SetInfor(at, score);
    return *view;
  }
  void RunFor(float seconds) {
    // Runs whole frames, so it can overshoot: 0.34 s takes 22 frames, 0.34375 s. The small slack
    // keeps rounding from adding a frame.
    const double end = engine.clock.Time() + seconds - 1e-6;
    while (engine.clock.Time() < end) engine.Frame(dt);
  }

  static constexpr float dt = 1.0f / 64;
  // Must stay declared before the pool, whose initializer creates an object in this engine's
  // scene.
  Engine engine;
  Pool& pool;
};

TEST_F(ScoreViewTest, PopsUpRisesAndHidesAfterOneSecond) {
  ScoreView& view = Label({1, 2}, 500);
  Object& o = view.GetObject();
  EXPECT_EQ(o.Get<WorldText>()->text, "500");
  EXPECT_EQ(o.Position(), Vec3(1, 2.1f, 0));
  EXPECT_EQ(o.LocalScale(), Vec3(0, 0, 0));
  RunFor(0.34f);
  EXPECT_NEAR(o.LocalScale().x, view.DefaultScale.x, 1e-5f);
  EXPECT_EQ(o.Get<WorldText>()->layer, 3);
  RunFor(0.34f);  // 0.68 s: not rising yet
  EXPECT_NEAR(o.Position().y, 2.1f, 1e-5f);
  RunFor(0.16f);  // 0.84 s: halfway up
  EXPECT_NEAR(o.Position().y, 2.2f, 0.02f);
  EXPECT_TRUE(o.IsActive());
  RunFor(0.17f);  // 1.01 s
  EXPECT_FALSE(o.IsActive());
  EXPECT_NEAR(o.Position().y, 2.3f, 1e-3f);
  EXPECT_TRUE(pool.IsSpawned(o)) << "hidden, not despawned: the battle stop returns it";
}

TEST_F(ScoreViewTest, TwoLabelsKeepTheirOwnTimes) {
  ScoreView& first = Label({0, 0}, 100);
  RunFor(0.5f);
  ScoreView& second = Label({1, 0}, 200);
  EXPECT_NE(&first, &second);
  // The first label is now about 1.03 s old, the second only 0.53 s.
  RunFor(0.52f);
  EXPECT_FALSE(first.GetObject().IsActive());
  EXPECT_TRUE(second.GetObject().IsActive());
  EXPECT_NEAR(second.GetObject().LocalScale().x, 1, 1e-5f);
  RunFor(0.5f);
  EXPECT_FALSE(second.GetObject().IsActive());
}

TEST_F(ScoreViewTest, FrozenTimeHoldsTheLabel) {
  ScoreView& view = Label({0, 0}, 100);
  engine.clock.SetTimeScale(0);
  // Counts frames, 1.875 s of them, because RunFor would loop forever on a stopped clock.
  for (int i = 0; i < 120; ++i) engine.Frame(dt);
  EXPECT_TRUE(view.GetObject().IsActive());
}

}  // namespace
}  // namespace bf
