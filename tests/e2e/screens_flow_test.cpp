// The whole app headless, as a player goes through it: the level page opens, stage 3 is picked
// with the keys, played to its end (the test fires the shells), the score board tallies, the
// win popup's NEXT is clicked, and the pause popup's STAGES leads back to the level page. A
// picture of each screen is checked, and written next to the build for a person to look at.

#include <gtest/gtest.h>

#include <string>

#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/game_pool.h"
#include "enemies/enemy.h"
#include "enemies/level_manager.h"
#include "platform/core/pool.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "platform/render/png_writer.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pointer.h"
#include "platform/ui/ui_widgets.h"
#include "player/bullet.h"
#include "player/player.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"
#include "scene/screen_layout.h"
#include "scene/stage_thumbnails.h"
#include "services/ads_manager.h"
#include "services/house_ad_presenter.h"
#include "support/ui_flow_test.h"
#include "ui/game_board.h"
#include "ui/game_page.h"
#include "ui/game_settings.h"
#include "ui/item_level.h"
#include "ui/level_page.h"
#include "ui/popup_page.h"
#include "ui/ui_focus.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

class ScreensFlow : public test::UiFlowTest {
 protected:
  void SetUp() override {
    StaticResets::ResetAll();
    BuildGameAtlas(engine.atlas);
    ASSERT_EQ(AddStageThumbnails(engine.atlas), 100);
    engine.app.SetScreenSize({kWidth, kHeight});
    router.SetScreenSize({kWidth, kHeight});
  }
  void TearDown() override { StaticResets::ResetAll(); }

  Image Shot(const std::string& name) {
    Image shot = RenderOffscreen(engine.scene, engine.atlas, kWidth, kHeight);
    WritePng(shot, std::string(BRICKFIRE_BINARY_DIR) + "/e2e_screens_" + name + ".png");
    return shot;
  }
  // The share of a UI object's box drawn in a colour near `rgb`.
  double Share(const Image& shot, Object& o, std::array<int, 3> rgb) {
    UiNode node;
    if (!FindUiNode(o, {kWidth, kHeight}, node)) return 0;
    return ShareIn(shot, node.screen, rgb);
  }
  static double ShareIn(const Image& shot, const Aabb& box, std::array<int, 3> rgb) {
    int near = 0, total = 0;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y) {
      for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const std::uint8_t* p = shot.At(x, y);
        near += std::abs(p[0] - rgb[0]) + std::abs(p[1] - rgb[1]) + std::abs(p[2] - rgb[2]) < 40;
        ++total;
      }
    }
    return total ? static_cast<double>(near) / total : 0;
  }
  static std::array<int, 3> Rgb(Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
  }
  void FireAt(const Enemy& enemy) {
    GameController& gc = *GameController::Instance;
    Object& shell = GamePool::Bullet->Spawn(*gc.BulletPrefab);
    shell.SetPosition(enemy.GetObject().Position() + Vec3(0, -0.18f, 0));
    shell.Get<Body>()->velocity = {0, 4};
    shell.Get<Bullet>()->SetTag(GameConfig::PlayerBulletTag);
  }
};

TEST_F(ScreensFlow, PickStageThreePlayItToTheEndGoOnAndComeBack) {
  engine.prefs.WriteInt(GameSettings::kHowToPlayKey, 1);  // not a first start
  ASSERT_TRUE(OpenGameScene(engine));
  Frames(30);
  UiManager& ui = *UiManager::Instance;
  Object& levelPage = ui.LevelPage->GetObject();
  ASSERT_TRUE(levelPage.IsActive());
  std::vector<ItemLevel*> stages;
  levelPage.FindAllInChildren(stages);
  ASSERT_EQ(stages.size(), 100u);

  // The level page: its background, the stage buttons with their map pictures, the focus.
  {
    const Image shot = Shot("level");
    Object& background = *levelPage.FindChild("Background");
    EXPECT_GT(Share(shot, background, Rgb(screens::kLevelBackground)), 0.2);
    Object* thumb = stages[2]->GetObject().FindChild("Thumb");
    ASSERT_NE(thumb, nullptr);
    EXPECT_LT(Share(shot, *thumb, Rgb(screens::kLevelBackground)), 0.05) << "no map picture";
    EXPECT_LT(Share(shot, stages[2]->GetObject(), Rgb(screens::kLevelBackground)), 0.3);
  }
  UiFocus& focus = *ui.GetObject().Get<UiFocus>();
  EXPECT_EQ(focus.Focused(), &stages[0]->GetObject());

  // Two steps right and Enter: stage 3.
  Tap(Input::kHorizontal, 1);
  Tap(Input::kHorizontal, 1);
  EXPECT_EQ(focus.Focused(), &stages[2]->GetObject());
  Press(Input::kSubmit);
  EXPECT_EQ(GameData::State(), 3);
  EXPECT_FALSE(levelPage.IsActive());
  EXPECT_TRUE(ui.GamePage->GetObject().IsActive());

  // Play it to the end: the tank stands shielded, the castle behind steel, the test fires.
  GameController& gc = *GameController::Instance;
  LevelManager& levels = *LevelManager::Instance;
  gc.Player1->EnableProtect(1000);
  bool battleShot = false;
  for (int frame = 0; frame < 60 * 150 && gc.GameState != 1 && gc.GameState != 2; ++frame) {
    Frames(1);
    if (gc.GameState == 0) gc.RepairStone();
    if (!battleShot && levels.Enemys.size() >= 2) {
      battleShot = true;
      // The field fills the middle of the screen, the level page is gone.
      const Image shot = Shot("battle");
      const Aabb middle{{kWidth / 2 - 200, kHeight / 2 - 200},
                        {kWidth / 2 + 200, kHeight / 2 + 200}};
      EXPECT_LT(ShareIn(shot, middle, Rgb(screens::kLevelBackground)), 0.05);
      EXPECT_GT(ShareIn(shot, middle, {0, 0, 0}), 0.3) << "no field floor";
    }
    if (frame % 90 == 0 && frame > 60 * 6) {
      for (Enemy* enemy : levels.Enemys) FireAt(*enemy);
    }
  }
  ASSERT_EQ(gc.GameState, 1) << "stage 3 cleared";

  // The board tallies what fell, then the win popup opens beside it.
  GameBoard& board = *ui.Board;
  for (int i = 0; i < 60 * 5 && !board.GetObject().IsActive(); ++i) Frames(1);
  ASSERT_TRUE(board.GetObject().IsActive());
  Frames(60);
  {
    const Image shot = Shot("board");
    EXPECT_GT(Share(shot, *board.Win, Rgb(screens::kTitleColor)), 0.05) << "no STAGE CLEAR";
    EXPECT_EQ(board.State->text, "STATE 3");
  }
  for (int i = 0; i < 60 * 10 && !board.Done(); ++i) Frames(1);
  ASSERT_TRUE(board.Done());
  EXPECT_EQ(board.Total->text, "20");
  HouseAdPresenter* ads = HouseAdPresenter::Find();
  ASSERT_NE(ads, nullptr);
  PopupPage& popups = *ui.PopupPage;
  bool covered = false;
  for (int i = 0; i < 60 * 5 && popups.Shown() != popups.WinPopup; ++i) {
    Frames(1);
    covered = covered || ads->IsFullScreenVisible();
  }
  EXPECT_FALSE(covered) << "an interstitial over the tally";
  ASSERT_EQ(popups.Shown(), popups.WinPopup);
  Frames(30);  // the slide-in
  EXPECT_FALSE(ads->IsFullScreenVisible()) << "an interstitial over the popup";
  {
    const Image shot = Shot("win");
    EXPECT_GT(Share(shot, *board.Win, Rgb(screens::kTitleColor)), 0.05) << "the board is hidden";
    Object& next = *popups.WinPopup->FindChild("NEXT");
    EXPECT_EQ(focus.Focused(), &next);
    // The focus frame's colour just above NEXT.
    UiNode node;
    ASSERT_TRUE(FindUiNode(next, {kWidth, kHeight}, node));
    const Aabb above{{node.screen.min.x, node.screen.min.y - 8},
                     {node.screen.max.x, node.screen.min.y}};
    EXPECT_GT(ShareIn(shot, above, Rgb(screens::kFocusColor)), 0.3) << "no visible focus";
  }
  EXPECT_TRUE(GameData::IsCleared(3));
  EXPECT_EQ(GameData::BestScore(3), GameController::Score());

  // NEXT by mouse: the board and the popup go; the interstitial that is due (the house card,
  // closed once it lets itself be closed) comes only now, and then stage 4 opens.
  AdsManager::Instance->LastTimeShowFull = -1000;  // however long the battle took
  Click(*popups.WinPopup->FindChild("NEXT"));
  Frames(2);
  ASSERT_TRUE(ads->IsFullScreenVisible());
  EXPECT_EQ(popups.Shown(), nullptr);
  EXPECT_FALSE(board.GetObject().IsActive());
  EXPECT_EQ(GameData::State(), 3) << "stage 4 began under the card";
  for (int i = 0; i < 60 * 10 && ads->SecondsLeft() > 0; ++i) Frames(1);
  ads->PressClose();
  Frames(2);
  EXPECT_FALSE(ads->IsFullScreenVisible());
  EXPECT_EQ(GameData::State(), 4);
  EXPECT_EQ(popups.Shown(), nullptr);
  EXPECT_FALSE(board.GetObject().IsActive());
  Frames(90);
  EXPECT_EQ(gc.GameState, 0);

  // Escape pauses; STAGES goes back to the level page.
  engine.input.PressBackKey();
  Frames(20);
  ASSERT_EQ(popups.Shown(), popups.PausePopup);
  Click(*popups.PausePopup->FindChild("STAGES"));
  EXPECT_TRUE(levelPage.IsActive());
  EXPECT_FALSE(ui.GamePage->GetObject().IsActive());
  Frames(5);
  {
    const Image shot = Shot("back");
    EXPECT_GT(Share(shot, *levelPage.FindChild("Background"), Rgb(screens::kLevelBackground)), 0.2);
    Object* mark = stages[2]->ClearedMark;
    EXPECT_TRUE(mark->IsActiveInTree()) << "stage 3 shows it was cleared";
    EXPECT_EQ(stages[2]->TxtBest->text, std::to_string(GameData::BestScore(3)));
  }
  EXPECT_FALSE(engine.app.QuitRequested());
  EXPECT_EQ(log.WarningCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

// A keyboard or pad player meets the house ads over the pause popup: the keys go to the ad, and
// none of them reaches the popup or the tank underneath.
TEST_F(ScreensFlow, TheKeysAndThePadGoToAnAdBeforeThePopupUnderIt) {
  engine.prefs.WriteInt(GameSettings::kHowToPlayKey, 1);  // not a first start
  ASSERT_TRUE(OpenGameScene(engine));
  Frames(30);
  UiManager& ui = *UiManager::Instance;
  PopupPage& popups = *ui.PopupPage;
  Press(Input::kSubmit);
  ASSERT_TRUE(ui.GamePage->GetObject().IsActive());
  Frames(60 * 3);
  AdsManager& ads = *AdsManager::Instance;
  ads.DelayShowFull = 0;
  HouseAdPresenter& presenter = *HouseAdPresenter::Find();

  engine.input.PressBackKey();
  Frames(1);
  ASSERT_EQ(popups.Shown(), popups.PausePopup);
  ASSERT_TRUE(presenter.IsFullScreenVisible()) << "the pause popup's card";
  Frames(1);
  // Before the card may close, nothing gets past it: not Back, not Enter, not fire.
  engine.input.PressBackKey();
  Frames(1);
  Press(Input::kSubmit);
  Press(Input::kFire);
  EXPECT_TRUE(presenter.IsFullScreenVisible());
  EXPECT_EQ(popups.Shown(), popups.PausePopup) << "resumed under the card";
  EXPECT_EQ(engine.clock.TimeScale(), 0);
  // Once it may, fire (the pad's A) closes it, and only it.
  for (int i = 0; i < 60 * 5 && presenter.SecondsLeft() > 0; ++i) Frames(1);
  engine.input.SetButton(InputSource::Gamepad, Input::kFire, true);
  Frames(1);
  engine.input.SetButton(InputSource::Gamepad, Input::kFire, false);
  Frames(1);
  EXPECT_FALSE(presenter.IsFullScreenVisible());
  EXPECT_EQ(popups.Shown(), popups.PausePopup) << "the closing press resumed the battle";
  EXPECT_EQ(engine.clock.TimeScale(), 0);

  // Back skips the rewarded clip without its reward, and the popup stays.
  ASSERT_TRUE(ads.IsRewardReady());
  std::vector<bool> rewards;
  ads.ShowReward([&](bool earned) { rewards.push_back(earned); });
  ASSERT_TRUE(presenter.IsFullScreenVisible());
  Press(Input::kSubmit);
  EXPECT_TRUE(presenter.IsFullScreenVisible()) << "Enter does not skip the clip";
  engine.input.PressBackKey();
  Frames(2);
  EXPECT_FALSE(presenter.IsFullScreenVisible());
  EXPECT_TRUE(rewards.empty());
  EXPECT_EQ(popups.Shown(), popups.PausePopup);

  // With the ads gone, Back is the popup's again.
  engine.input.PressBackKey();
  Frames(2);
  EXPECT_EQ(popups.Shown(), nullptr);
  EXPECT_EQ(engine.clock.TimeScale(), 1);
}

}  // namespace
}  // namespace bf
