// The battle's popups on the real game scene: one at a time, sliding in while frozen, and
// their buttons, the fire key and the back key driving the battle.

#include <gtest/gtest.h>

#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "player/player.h"
#include "scene/game_scene.h"
#include "support/log_capture.h"
#include "ui/popup_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

class Popups : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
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
  GameController* gc = nullptr;
  PopupPage* page = nullptr;
};

TEST_F(Popups, OneAtATimeAndTheSlideInEndsWhileFrozen) {
  gc->ButtonPauseClick(nullptr);
  EXPECT_EQ(engine.clock.TimeScale(), 0);
  EXPECT_EQ(page->Shown(), page->PausePopup);
  page->ShowVideo();
  EXPECT_EQ(page->Shown(), page->VideoAdsPopup);
  EXPECT_FALSE(page->PausePopup->ActiveSelf());
  Run(0.5f);
  EXPECT_EQ(page->ContainPopup->Get<UiRect>()->anchoredPosition, Vec2(0, 0));
  page->OnButtonCancelClick();
  EXPECT_EQ(page->Shown(), page->GameoverPopup);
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
  Run(3.1f);
  ASSERT_EQ(page->Shown(), page->GameoverPopup);
  page->OnButtonRestartClick();
  EXPECT_EQ(page->Shown(), nullptr);
  EXPECT_EQ(GameController::Score(), 0);
  EXPECT_EQ(GameData::State(), 7);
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
    EXPECT_EQ(GameData::State(), c.to) << c.from;
    EXPECT_EQ(gc->Player1->Life, c.reset ? 3 : 2) << c.from;
  }
}

}  // namespace
}  // namespace bf
