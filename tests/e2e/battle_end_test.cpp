// How a battle nobody attends ends: the revive offer closes it as lost, and the result line
// says whether the castle or the last life was lost.

#include <gtest/gtest.h>

#include "battle/castle.h"
#include "battle/game_controller.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "player/player.h"
#include "replay/battle_session.h"
#include "scene/game_scene.h"
#include "services/ads_manager.h"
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

}  // namespace
}  // namespace bf
