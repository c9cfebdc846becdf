// A headless battle on stage 1 against its real roster: the test fires the player's shells at
// every tank that enters until all twenty are gone. The score, the HUD icons, the counts by
// kind, the cleared stage and the win popup follow, and a picture mid-battle shows the tanks.

#include <gtest/gtest.h>

#include <string>

#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "battle/game_pool.h"
#include "enemies/enemy.h"
#include "enemies/level_manager.h"
#include "platform/core/pool.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/render/camera.h"
#include "platform/render/png_writer.h"
#include "platform/render/world_view.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_widgets.h"
#include "player/bullet.h"
#include "player/control_manager.h"
#include "player/player.h"
#include "scene/battle_layout.h"
#include "scene/game_scene.h"
#include "support/log_capture.h"
#include "ui/game_board.h"
#include "ui/popup_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

class EnemyBattle : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;
  static constexpr int kShotWidth = 1280, kShotHeight = 720;

  void SetUp() override { StaticResets::ResetAll(); }
  void TearDown() override { StaticResets::ResetAll(); }

  // A player shell from just below the tank, flying up into it.
  void FireAt(const Enemy& enemy) {
    GameController& gc = *GameController::Instance;
    Object& shell = GamePool::Bullet->Spawn(*gc.BulletPrefab);
    shell.SetPosition(enemy.GetObject().Position() + Vec3(0, -0.18f, 0));
    shell.Get<Body>()->velocity = {0, 4};
    shell.Get<Bullet>()->SetTag(GameConfig::PlayerBulletTag);
  }

  /// How much of the tank's square is drawn in something other than the field's colour.
  double Coverage(const Image& shot, Vec2 center) const {
    const Camera* camera = engine.scene.FindComponent<Camera>();
    const WorldView view = WorldView::Compute(camera, camera->GetObject().Position().xy(),
                                              Vec2(kShotWidth, kShotHeight));
    const Vec2 a = view.ToScreen(center + Vec2(-0.2f, 0.2f));
    const Vec2 b = view.ToScreen(center + Vec2(0.2f, -0.2f));
    int drawn = 0, total = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        const std::uint8_t* p = shot.At(x, y);
        drawn += p[0] > 40 || p[1] > 40 || p[2] > 40;
        ++total;
      }
    }
    return total ? static_cast<double>(drawn) / total : 0;
  }

  test::LogCapture log;
  Engine engine;
};

TEST_F(EnemyBattle, StageOneIsClearedAgainstItsTwentyTanks) {
  ASSERT_TRUE(StartBattleScene(engine, 1));
  GameController& gc = *GameController::Instance;
  LevelManager& levels = *LevelManager::Instance;
  // The player stands shielded at its start and leaves the shooting to the test.
  gc.Player1->EnableProtect(1000);

  bool pictured = false;
  int mostOnField = 0;
  for (int frame = 0; frame < 60 * 120 && gc.GameState != 1 && gc.GameState != 2; ++frame) {
    engine.Frame(kDt);
    mostOnField = std::max(mostOnField, static_cast<int>(levels.Enemys.size()));
    if (!pictured && levels.Enemys.size() >= 3) {
      pictured = true;
      const Image shot = RenderOffscreen(engine.scene, engine.atlas, kShotWidth, kShotHeight);
      WritePng(shot, std::string(BRICKFIRE_BINARY_DIR) + "/e2e_enemy_battle.png");
      for (const Enemy* enemy : levels.Enemys) {
        EXPECT_GT(Coverage(shot, enemy->GetObject().Position().xy()), 0.3)
            << enemy->EnemyName << " is not drawn";
      }
    }
    // Every tank of stage 1 dies at its first hit; the field fills before the firing starts.
    if (frame % 90 == 0 && frame > 60 * 6) {
      for (Enemy* enemy : levels.Enemys) FireAt(*enemy);
    }
  }
  ASSERT_TRUE(pictured);
  EXPECT_EQ(mostOnField, 4);
  ASSERT_EQ(gc.GameState, 1) << "cleared";
  EXPECT_EQ(levels.Count, 20);
  EXPECT_TRUE(levels.Enemys.empty());
  EXPECT_EQ(GameController::Score(), 18 * 100 + 2 * 200);
  EXPECT_EQ(gc.TxtScore->text, "2200");
  EXPECT_EQ(gc.Scores, (std::array<int, 4>{18, 2, 0, 0}));

  PopupPage& popups = *UiManager::Instance->PopupPage;
  float waited = 0;
  // The score board opens 3 s after the clear, tallies, and then opens the win popup.
  GameBoard& board = *UiManager::Instance->Board;
  float boardAt = -1;
  while (!popups.WinPopup->IsActiveInTree() && waited < 8) {
    engine.Frame(kDt);
    waited += kDt;
    if (boardAt < 0 && board.GetObject().IsActive()) boardAt = waited;
  }
  EXPECT_TRUE(popups.WinPopup->IsActiveInTree());
  EXPECT_NEAR(boardAt, 3, 0.1f);
  EXPECT_GT(waited, boardAt);
  EXPECT_EQ(board.Total->text, "20");
  for (Object* icon : levels.EnemysView) EXPECT_FALSE(icon->IsActive());
  EXPECT_EQ(log.WarningCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

bool Overlap(const Aabb& a, const Aabb& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The enemy icons stay readable whatever the window: on screen, off the field, clear of the
// fire button and of each other.
TEST_F(EnemyBattle, TheEnemyIconsKeepClearOfTheFieldInLandscapeAndPortrait) {
  ASSERT_TRUE(StartBattleScene(engine, 1));
  for (int i = 0; i < 90; ++i) engine.Frame(kDt);
  const Camera* camera = engine.scene.FindComponent<Camera>();
  const Object& fire = ControlManager::Instance->fireButton->GetObject();
  for (const Vec2 screen : {Vec2(1280, 720), Vec2(2400, 1080), Vec2(720, 1280), Vec2(1080, 2400)}) {
    // The HUD follows the screen's shape on the next frame.
    engine.app.SetScreenSize(screen);
    engine.Frame(kDt);
    const WorldView view = WorldView::Compute(camera, camera->GetObject().Position().xy(), screen);
    const Vec2 a = view.ToScreen({-layout::kFieldHalf, layout::kFieldHalf});
    const Vec2 b = view.ToScreen({layout::kFieldHalf, -layout::kFieldHalf});
    const Aabb field{a, b};
    UiNode button;
    ASSERT_TRUE(FindUiNode(fire, screen, button));
    std::vector<Aabb> icons;
    for (const Object* icon : LevelManager::Instance->EnemysView) {
      UiNode node;
      ASSERT_TRUE(FindUiNode(*icon, screen, node));
      const Aabb& box = node.screen;
      EXPECT_TRUE(box.min.x >= 0 && box.min.y >= 0 && box.max.x <= screen.x &&
                  box.max.y <= screen.y)
          << screen.x << "x" << screen.y << ": off screen";
      EXPECT_FALSE(Overlap(box, field)) << screen.x << "x" << screen.y << ": on the field";
      EXPECT_FALSE(Overlap(box, button.screen)) << screen.x << "x" << screen.y << ": on fire";
      EXPECT_GE(box.Size().x, 12) << "too small to read";
      for (const Aabb& other : icons) EXPECT_FALSE(Overlap(box, other));
      icons.push_back(box);
    }
  }
}

}  // namespace
}  // namespace bf
