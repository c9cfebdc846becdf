// A headless battle on stage 1 driven by scripted input: the tank is shielded for its first
// 6 seconds, drives and fires, breaks bricks, and shooting its own castle loses the battle.

#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <cstdlib>

#include "battle/castle.h"
#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "battle/game_pool.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_view.h"
#include "platform/render/world_view.h"
#include "platform/sdl/sdl_screenshot.h"
#include "player/player.h"
#include "scene/game_scene.h"
#include "support/log_capture.h"
#include "ui/focus_pause.h"

namespace bf {
namespace {

class PlayerBattle : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;
  static constexpr int kShotWidth = 360, kShotHeight = 640;

  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() { StaticResets::ResetAll(); }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.Frame(kDt);
  }
  void Stick(float h, float v) {
    engine.input.SetAxis(InputSource::Script, Input::kHorizontal, h);
    engine.input.SetAxis(InputSource::Script, Input::kVertical, v);
  }
  void Fire(bool held) { engine.input.SetButton(InputSource::Script, Input::kFire, held); }
  int ActiveBricks() const {
    int n = 0;
    for (Object* cell : gc->GameMap->Children()) {
      n += cell->IsActiveInTree() && cell->HasTag(GameConfig::BrickTag);
    }
    return n;
  }
  /// Sum of channel differences of two shots over a world-space box.
  long Difference(const Image& a, const Image& b, Vec2 center, float half) const {
    const Camera* camera = engine.scene.FindComponent<Camera>();
    const WorldView view = WorldView::Compute(camera, camera->GetObject().Position().xy(),
                                              Vec2(kShotWidth, kShotHeight));
    const Vec2 topLeft = view.ToScreen({center.x - half, center.y + half});
    const Vec2 bottomRight = view.ToScreen({center.x + half, center.y - half});
    const int x0 = static_cast<int>(topLeft.x), x1 = static_cast<int>(bottomRight.x);
    const int y0 = static_cast<int>(topLeft.y), y1 = static_cast<int>(bottomRight.y);
    long d = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kShotHeight); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, kShotWidth); ++x) {
        for (int k = 0; k < 3; ++k) d += std::abs(a.At(x, y)[k] - b.At(x, y)[k]);
      }
    }
    return d;
  }
  Image Shot() const {
    return RenderOffscreen(engine.scene, engine.atlas.image, kShotWidth, kShotHeight);
  }

  test::LogCapture log;
  Engine engine;
  GameController* gc = nullptr;
};

TEST_F(PlayerBattle, DrivesFiresBreaksBricksAndLosesToItsOwnCastle) {
  ASSERT_TRUE(StartBattleScene(engine, 1));
  gc = GameController::Instance.Get();
  ASSERT_NE(gc, nullptr);
  Player& player = *gc->Player1;
  Object& tank = player.GetObject();
  Object* castle = engine.scene.Find("Castle");
  ASSERT_NE(castle, nullptr);
  const Vec2 start = tank.Position().xy();
  // The tank starts level with the castle, on its left, behind the castle's bricks.
  ASSERT_NEAR(start.y, castle->Position().y, 1e-4f);
  ASSERT_LT(start.x, castle->Position().x);

  Run(0.5f);
  EXPECT_TRUE(player.IsProtecting);
  EXPECT_TRUE(tank.FindChild("Protect")->IsActive());
  EXPECT_EQ(player.NumBullet, 1);

  // Up the field, firing all the way.
  const int bricksBefore = ActiveBricks();
  Stick(0, 1);
  Fire(true);
  Run(3.0f);
  Fire(false);
  Stick(0, 0);
  Run(0.2f);
  const float up = tank.Position().y - start.y;
  EXPECT_GT(up, 0.1f);
  EXPECT_NEAR(std::fmod(up + 1e-3f, 0.12f), 1e-3f, 2e-3f) << "steps stay on the grid";
  EXPECT_LT(ActiveBricks(), bricksBefore);

  Run(2.0f);  // 5.7 s
  EXPECT_TRUE(player.IsProtecting);
  Run(0.5f);  // 6.2 s
  EXPECT_FALSE(player.IsProtecting);
  EXPECT_FALSE(tank.FindChild("Protect")->IsActive());

  // Back down to the start row, then turn to the castle and fire.
  Stick(0, -1);
  for (int i = 0; i < 600 && !(tank.Position().y <= start.y + 1e-4f && player.moving); ++i) {
    engine.Frame(kDt);
  }
  Stick(0, 0);
  Run(0.2f);
  ASSERT_NEAR(tank.Position().y, start.y, 1e-4f);
  const Image before = Shot();
  Stick(1, 0);
  engine.Frame(kDt);
  Stick(0, 0);
  Fire(true);
  for (int i = 0; i < 600 && gc->GameState == 0; ++i) engine.Frame(kDt);
  Fire(false);
  EXPECT_EQ(gc->GameState, 2);
  EXPECT_EQ(castle->Get<SpriteView>()->sprite, castle->Get<Castle>()->ImgDie);
  EXPECT_FALSE(player.Enabled());
  EXPECT_FALSE(player.CanAttack);

  // The field is drawn, and the castle looks different now.
  Run(0.5f);
  const Image after = Shot();
  ASSERT_EQ(after.width, kShotWidth);
  long lit = 0;
  for (std::size_t i = 0; i + 3 < after.rgba.size(); i += 4)
    lit += after.rgba[i] + after.rgba[i + 1] > 0;
  EXPECT_GT(lit, kShotWidth * kShotHeight / 10);
  EXPECT_GT(Difference(before, after, castle->Position().xy(), 0.2f), 1000);
}

// What a phone's host hears of a battle: it runs, it is paused, it ends.
TEST_F(PlayerBattle, TheHostHearsWhetherABattleRunsIsPausedOrIsOver) {
  using State = FocusPause::PlayState;
  ASSERT_TRUE(StartBattleScene(engine, 1));
  gc = GameController::Instance.Get();
  ASSERT_NE(gc, nullptr);
  Run(2);
  EXPECT_EQ(FocusPause::CurrentPlayState(), State::Running);
  gc->ButtonPauseClick(nullptr);
  Run(0.1f);
  EXPECT_EQ(FocusPause::CurrentPlayState(), State::Paused);
  Object* castle = engine.scene.Find("Castle");
  ASSERT_NE(castle, nullptr);
  castle->Get<Castle>()->Gameover();
  EXPECT_EQ(FocusPause::CurrentPlayState(), State::None) << "a decided battle";
}

}  // namespace
}  // namespace bf
