// How a battle ends: nobody attends it and the revive offer closes it as lost, the result line
// saying whether the castle or the last life was lost; a lost one stands still until its board.

#include <gtest/gtest.h>

#include "battle/castle.h"
#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "battle/game_pool.h"
#include "enemies/enemy.h"
#include "enemies/level_manager.h"
#include "platform/core/object.h"
#include "platform/core/pool.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "player/bullet.h"
#include "player/player.h"
#include "replay/battle_session.h"
#include "scene/game_scene.h"
#include "services/ads_manager.h"
#include "ui/game_board.h"
#include "ui/popup_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

class BattleEnd : public ::testing::Test {
 protected:
  void SetUp() override { StaticResets::ResetAll(); }
  void TearDown() override { StaticResets::ResetAll(); }
  Engine engine;
};

TEST_F(BattleEnd, AnUnattendedBattleEndsLostWithItsCause) {
  const struct {
    const char* cause;
    bool castle;
  } cases[] = {{"lives", false}, {"castle", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    BattleSession session(engine);
    session.SetUnattended(true);
    ASSERT_TRUE(StartBattleScene(engine, 1));
    session.BeginBattle(1);
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);
    ASSERT_TRUE(AdsManager::Instance->IsRewardReady()) << "the offer would not open";
    GameController& gc = *GameController::Instance;
    if (c.castle) {
      engine.scene.FindComponent<Castle>()->Gameover();
    } else {
      gc.Player1->Life = 1;
      gc.Player1->DisableProtect();
      gc.Player1->StartKillPlayer();
    }
    int frames = 0;
    for (; frames < 60 * 30 && !session.Finished(); ++frames) engine.Frame(1.0f / 60);
    ASSERT_TRUE(session.Finished()) << "still running after 30 s";
    const PopupPage& popups = *UiManager::Instance->PopupPage;
    if (!c.castle) {
      EXPECT_EQ(popups.Shown(), popups.VideoAdsPopup);
    }
    const std::string line = session.Summary().Line();
    EXPECT_NE(line.find(" outcome=lost "), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.rfind(' ')), std::string(" cause=") + c.cause) << line;
  }
}

// The castle falls with tanks on the field, one of them about to take a player's shell: until
// the board opens the field stands (no tank moves or enters) and the result stays the loss's,
// the shell scoring nothing.
TEST_F(BattleEnd, ALostBattleStandsStillUntilItsBoard) {
  BattleSession session(engine);
  ASSERT_TRUE(StartBattleScene(engine, 1));
  session.BeginBattle(1);
  GameController& gc = *GameController::Instance;
  LevelManager& levels = *LevelManager::Instance;
  for (int i = 0; i < 60 * 30 && levels.Enemys.size() < 2; ++i) {
    gc.Player1->IsProtecting = true;
    engine.Frame(1.0f / 60);
  }
  ASSERT_GE(levels.Enemys.size(), 2u);
  const Enemy& target = *levels.Enemys.front();
  Object& shell = GamePool::Bullet->Spawn(*gc.BulletPrefab);
  shell.SetPosition(target.GetObject().Position() + Vec3(0, -0.18f, 0));
  shell.Get<Body>()->velocity = {0, 4};
  shell.Get<Bullet>()->SetTag(GameConfig::PlayerBulletTag);
  engine.scene.FindComponent<Castle>()->Gameover();
  engine.Frame(1.0f / 60);
  ASSERT_EQ(gc.GameState, 2);
  const std::string lost = session.DecidedSummary().value_or(session.Summary()).Line();
  std::vector<std::pair<const Enemy*, Vec3>> field;
  for (const Enemy* e : levels.Enemys) field.emplace_back(e, e->GetObject().Position());
  const int entered = levels.Count;
  GameBoard& board = *UiManager::Instance->Board;
  for (int i = 0; i < 60 * 5 && !board.IsOpen(); ++i) engine.Frame(1.0f / 60);
  ASSERT_TRUE(board.IsOpen());
  EXPECT_FALSE(shell.IsActive()) << "the shell burst";
  EXPECT_EQ(levels.Count, entered) << "no tank entered";
  for (const auto& [e, at] : field) {
    EXPECT_TRUE(e->GetObject().IsActiveInTree());
    EXPECT_EQ(e->GetObject().Position(), at) << "no tank moved";
  }
  const std::string line = session.Summary().Line();
  EXPECT_EQ(line.substr(line.find(" score=")), lost.substr(lost.find(" score=")));
}

}  // namespace
}  // namespace bf
