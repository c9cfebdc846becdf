// The battle's popups on the real game scene: one at a time, sliding in while frozen, and
// their buttons, the fire key and the back key driving the battle.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "player/player.h"
#include "scene/game_scene.h"
#include "services/ads_manager.h"
#include "services/leaderboard_offer.h"
#include "support/event_capture.h"
#include "support/log_capture.h"
#include "ui/game_board.h"
#include "ui/game_page.h"
#include "ui/level_page.h"
#include "ui/popup_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

class Popups : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    events.Install();
    ASSERT_TRUE(StartBattleScene(engine, 7));
    gc = GameController::Instance.Get();
    page = UiManager::Instance->PopupPage;
    ASSERT_NE(page, nullptr);
    Run(1.2f);  // the doors have opened
  }
  void TearDown() override { Reset(); }
  static void Reset() { StaticResets::ResetAll(); }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.Frame(kDt);
  }
  // The score board tallies first, then opens the popup of the battle's end.
  void RunUntilShown() {
    for (int i = 0; i < 60 * 20 && !page->Shown(); ++i) engine.Frame(kDt);
  }
  void Press(bool fire) {
    if (fire) {
      engine.input.SetButton(InputSource::Script, Input::kFire, true);
      engine.input.SetButton(InputSource::Script, Input::kFire, false);
    } else {
      engine.input.PressBackKey();
    }
    engine.Frame(kDt);
  }

  static constexpr float kDt = 1.0f / 60;
  test::LogCapture log;
  Engine engine;
  // After the engine, whose start resets the analytics client.
  test::EventCapture events;
  GameController* gc = nullptr;
  PopupPage* page = nullptr;
};

TEST_F(Popups, OneAtATimeAndTheSlideInEndsWhileFrozen) {
  gc->ButtonPauseClick(nullptr);
  EXPECT_EQ(engine.clock.TimeScale(), 0);
  EXPECT_EQ(page->Shown(), page->PausePopup);
  page->ShowVideo();
  EXPECT_EQ(page->Shown(), page->VideoAdsPopup);
  EXPECT_FALSE(page->PausePopup->IsActive());
  Run(0.5f);
  EXPECT_EQ(page->ContainPopup->Get<UiRect>()->offset, Vec2(0, 0));
  // Its buttons popped in on real time too.
  for (Object* child : page->VideoAdsPopup->Children()) {
    if (child->Get<UiButton>()) {
      EXPECT_EQ(child->LocalScale(), Vec3(1, 1, 1)) << child->Name();
    }
  }
  page->OnButtonCancelClick();
  RunUntilShown();
  EXPECT_EQ(page->Shown(), page->GameoverPopup);
}

TEST_F(Popups, TheWinPopupOffersTheScoreOnlyForAPersonsBattleWithAnAddress) {
  Object* send = page->WinPopup->FindChild("SendScore");
  ASSERT_NE(send, nullptr);
  const auto reopen = [&] {
    page->ShowPause();
    page->ShowWin();
  };
  reopen();
  EXPECT_FALSE(send->IsActive()) << "no leaderboard address: no offer";
  bool persons = false;
  // Nothing listens on the discard port of this machine.
  LeaderboardOffer::Install(std::make_unique<LeaderboardOffer>(
      "http://127.0.0.1:9", "Ann", [&]() -> std::optional<LeaderboardOffer::Battle> {
        if (!persons) return std::nullopt;
        return LeaderboardOffer::Battle{7, "result: stage=7 outcome=won", "replay"};
      }));
  reopen();
  EXPECT_FALSE(send->IsActive()) << "the computer player's battle is not offered";
  persons = true;
  reopen();
  ASSERT_TRUE(send->IsActive());
  EXPECT_EQ(send->FindChild("Caption")->Get<UiText>()->text, "SEND SCORE AS ANN");
  send->Get<UiButton>()->onClick();
  EXPECT_FALSE(send->IsActive()) << "sent once";
  const UiText* line = page->WinPopup->FindChild("ScoreLine")->Get<UiText>();
  for (int i = 0; i < 500 && line->text != "NOT SENT: SEE THE LOG"; ++i) {
    engine.Frame(kDt);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(line->text, "NOT SENT: SEE THE LOG");
}

TEST_F(Popups, BackKeyPausesAndResumesAndFireTakesTheFirstButton) {
  Press(false);
  EXPECT_EQ(page->Shown(), page->PausePopup);
  EXPECT_EQ(engine.clock.TimeScale(), 0);
  Press(false);
  EXPECT_EQ(page->Shown(), nullptr);
  EXPECT_EQ(engine.clock.TimeScale(), 1);
  Press(false);
  Press(true);  // the pause popup's first button resumes
  EXPECT_EQ(page->Shown(), nullptr);
  EXPECT_EQ(engine.clock.TimeScale(), 1);
}

TEST_F(Popups, RestartPlaysTheSameStageAnewWithScoreZero) {
  gc->Player1->Life = 1;
  GameController::SetScore(700);
  gc->GameOver();
  RunUntilShown();
  ASSERT_EQ(page->Shown(), page->GameoverPopup);
  page->OnButtonRestartClick();
  EXPECT_EQ(page->Shown(), nullptr);
  EXPECT_EQ(GameController::Score(), 0);
  EXPECT_EQ(GameData::State(), 7);
  engine.Frame(kDt);  // the battle begins with the next frame
  EXPECT_EQ(gc->Player1->Life, 3);
  Run(1.2f);
  EXPECT_EQ(gc->GameState, 0);
}

TEST_F(Popups, NextGoesOnKeepingTheTankAndWrapsAfterStage99WithAReset) {
  struct Case {
    int from, to;
    bool reset;
  } cases[] = {{7, 8, false}, {98, 99, false}, {99, 1, true}};
  for (const Case& c : cases) {
    GameData::SetState(c.from);
    gc->Player1->Life = 2;
    page->OnButtonNextClick();
    engine.Frame(kDt);  // the battle begins with the next frame
    EXPECT_EQ(GameData::State(), c.to) << c.from;
    EXPECT_EQ(gc->Player1->Life, c.reset ? 3 : 2) << c.from;
    EXPECT_TRUE(
        events.Contains("\"name\":\"Player Level " + std::to_string(c.to) + "\",\"params\":[]"))
        << c.from;
  }
}

// Counts what the popups ask of the ads facade; a video is ready and always rewarded.
class FakeAds : public AdsManager {
 public:
  int fulls = 0;
  bool rewardReady = true;
  void ShowFull(const std::function<void()>& callBack) override {
    ++fulls;
    LastTimeShowFull = static_cast<float>(GetClock().Time());
    if (callBack) callBack();
  }
  void ShowReward(const std::function<void(bool)>& callBack) override {
    if (callBack) callBack(true);
  }
  bool IsRewardReady() override { return rewardReady; }
};

TEST_F(Popups, ReviveIsOfferedOnceAndDecliningItEndsTheBattleWithItsBoard) {
  auto& ads = engine.scene.CreateObject("FakeAds").Add<FakeAds>();
  ads.LastTimeShowFull = -1000;
  Player& tank = *gc->Player1;
  auto loseLastLife = [&] {
    tank.DisableProtect();
    tank.Life = 1;
    tank.StartKillPlayer();
    Run(2.2f);
  };
  loseLastLife();
  ASSERT_EQ(page->Shown(), page->VideoAdsPopup);
  page->OnButtonVideoClick();
  EXPECT_EQ(page->Shown(), nullptr);
  EXPECT_FALSE(GameController::CanRerive);
  engine.Frame(kDt);  // the tank comes back with the next frame
  EXPECT_EQ(tank.Life, 1);
  loseLastLife();
  EXPECT_NE(page->Shown(), page->VideoAdsPopup) << "a second revive was offered";

  // In a new battle the offer is made again; declining it loses the battle, whose board comes
  // before the game-over popup.
  page->OnButtonRestartClick();
  Run(1.2f);
  loseLastLife();
  ASSERT_EQ(page->Shown(), page->VideoAdsPopup);
  page->OnButtonCancelClick();
  EXPECT_EQ(page->Shown(), nullptr);
  EXPECT_EQ(gc->GameState, 2);
  EXPECT_TRUE(GameController::IsGameover);
  RunUntilShown();
  EXPECT_EQ(page->Shown(), page->GameoverPopup);
  EXPECT_TRUE(UiManager::Instance->Board->Done());
  EXPECT_EQ(ads.fulls, 0) << "an interstitial over the board or the game-over popup";
  page->OnButtonRestartClick();
  EXPECT_EQ(ads.fulls, 1);
  Run(1.2f);
  page->ShowPause();  // within DelayShowFull of the last one: not asked again
  EXPECT_EQ(ads.fulls, 1);
}

// A revive comes with the next frame, once however often it was asked for, and never into the
// battle after a stop.
TEST_F(Popups, AskedReviveComesOnceAndNotAfterAStop) {
  struct Case {
    const char* name;
    int asks;
    bool stopped;
    int revives;
  } cases[] = {{"asked", 1, false, 1}, {"asked twice", 2, false, 1}, {"stopped", 1, true, 0}};
  for (const Case& c : cases) {
    page->OnButtonRestartClick();
    Run(1.2f);
    for (int i = 0; i < c.asks; ++i) gc->RequestRevive();
    if (c.stopped) gc->StopGame();
    engine.Frame(kDt);
    EXPECT_EQ(gc->Revives(), c.revives) << c.name;
  }
}

// Keeps the interstitial on screen until the test closes it, as a player would.
class HeldAds : public AdsManager {
 public:
  int fulls = 0;
  std::function<void()> close;
  void ShowFull(const std::function<void()>& callBack) override {
    ++fulls;
    LastTimeShowFull = static_cast<float>(GetClock().Time());
    close = callBack;
  }
};

// The board and the popup of a battle's end stay in sight: the interstitial that is due opens
// once the player leaves the popup, and the button does its work after the ad has closed.
TEST_F(Popups, TheInterstitialOfABattlesEndWaitsUntilThePopupIsLeft) {
  auto& ads = engine.scene.CreateObject("HeldAds").Add<HeldAds>();
  UiManager& ui = *UiManager::Instance;
  PopupPage& popups = *page;
  int stage = 0, battle = 0;
  const struct {
    const char* name;
    bool won, due;
    void (PopupPage::*leave)();
    std::function<bool()> left;
  } cases[] = {
      {"next", true, true, &PopupPage::OnButtonNextClick,
       [&] { return GameData::State() == stage + 1; }},
      {"restart", false, true, &PopupPage::OnButtonRestartClick,
       [&] { return gc->Battle() != battle && GameData::State() == stage; }},
      {"next, none due", true, false, &PopupPage::OnButtonNextClick,
       [&] { return GameData::State() == stage + 1; }},
      {"stages", false, true, &PopupPage::OnButtonSelectBattleClick,
       [&] { return ui.LevelPage->GetObject().IsActive(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ads.fulls = 0;
    ads.close = nullptr;
    ads.LastTimeShowFull = c.due ? -1000 : static_cast<float>(engine.clock.Time());
    stage = GameData::State();
    battle = gc->Battle();
    if (c.won) {
      gc->LevelComplete();
    } else {
      gc->GameOver();
    }
    RunUntilShown();
    ASSERT_EQ(page->Shown(), c.won ? page->WinPopup : page->GameoverPopup);
    EXPECT_TRUE(ui.Board->IsOpen() && ui.Board->Done());
    EXPECT_EQ(ads.fulls, 0) << "an interstitial over the board or the popup";
    (popups.*c.leave)();
    EXPECT_FALSE(ui.Board->IsOpen());
    EXPECT_EQ(page->Shown(), nullptr);
    if (c.due) {
      EXPECT_EQ(ads.fulls, 1);
      Run(0.5f);
      EXPECT_FALSE(c.left()) << "gone on under the ad";
      ASSERT_TRUE(ads.close);
      ads.close();
    } else {
      EXPECT_EQ(ads.fulls, 0);
    }
    EXPECT_TRUE(c.left());
    Run(1.2f);  // the next battle's doors open
  }
}

TEST_F(Popups, StagesButtonGoesBackToTheLevelPage) {
  gc->ButtonPauseClick(nullptr);
  page->OnButtonSelectBattleClick();
  UiManager* ui = UiManager::Instance.Get();
  EXPECT_TRUE(ui->LevelPage->GetObject().IsActive());
  EXPECT_FALSE(ui->GamePage->GetObject().IsActive());
  EXPECT_EQ(page->Shown(), nullptr);
  EXPECT_FALSE(gc->IngameObjects->IsActive());
  EXPECT_EQ(engine.clock.TimeScale(), 1);
}

TEST_F(Popups, TheTankReadsNoInputUnderAPopupOrWhileFrozen) {
  Player& tank = *gc->Player1;
  const Vec3 at = tank.GetObject().Position();
  const int shells = tank.NumBullet;
  // Up: the tank has room there, and the popup's buttons have nothing above them.
  auto hold = [&](bool fire, float seconds) {
    engine.input.SetAxis(InputSource::Script, Input::kVertical, 1);
    engine.input.SetButton(InputSource::Script, Input::kFire, fire);
    Run(seconds);
    engine.input.SetAxis(InputSource::Script, Input::kVertical, 0);
    engine.input.SetButton(InputSource::Script, Input::kFire, false);
  };
  gc->ButtonPauseClick(nullptr);
  engine.clock.SetTimeScale(1);  // even if something let time run under the popup
  hold(false, 0.5f);
  EXPECT_EQ(tank.GetObject().Position(), at);
  engine.clock.SetTimeScale(0);
  // Fire presses RESUME, and only that: no shell leaves in the same frame.
  engine.input.SetButton(InputSource::Script, Input::kFire, true);
  engine.Frame(kDt);
  engine.input.SetButton(InputSource::Script, Input::kFire, false);
  EXPECT_EQ(page->Shown(), nullptr);
  EXPECT_EQ(tank.NumBullet, shells);
  engine.clock.SetTimeScale(0);
  hold(true, 0.5f);
  EXPECT_EQ(tank.GetObject().Position(), at);
  EXPECT_EQ(tank.NumBullet, shells);
}

}  // namespace
}  // namespace bf
