// The battle controller: the opening, the end of a battle, the score and what is stored.

#include <gtest/gtest.h>

#include "battle/castle.h"
#include "battle_fixture.h"
#include "platform/render/sprite_animator.h"
#include "platform/render/sprite_view.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "player/player.h"
#include "scene/player_templates.h"
#include "support/log_capture.h"

namespace bf::test {
namespace {

// A field with all that a battle touches: tank, roster, popups, labels, doors and castle. SetUp
// also writes a map for stage 3 and selects it, so a test can go straight to StartGame, or to
// StartAndOpen when it needs the battle running.
class Battle : public BattleFixture {
 protected:
  Player* player = nullptr;
  PopupPage* popups = nullptr;
  LevelManager* levels = nullptr;
  Object* title = nullptr;
  Castle* castle = nullptr;
  UiText score, highScore, stageView, lifeView, level;

  // The base SetUp calls this between BeginLoad and EndLoad, when the controller, its pools and
  // IngameObjects exist already. The rest of the derived SetUp runs only after the load has ended.
  void ExtendScene(Scene& scene) override {
    Object& tank = BuildPlayerTank(scene);
    tank.SetParent(controller->IngameObjects, false);
    player = tank.Get<Player>();
    controller->Player1 = player;

    levels = &scene.CreateObject("LevelManager").Add<LevelManager>();
    Object& ui = scene.CreateObject("UiManager");
    auto& manager = ui.Add<UiManager>();
    Object& page = scene.CreateObject("PopupPage", &ui);
    popups = &page.Add<PopupPage>();
    // The popups begin inactive, so finding one active later means the battle opened it.
    for (Object** popup :
         {&popups->GameoverPopup, &popups->WinPopup, &popups->VideoAdsPopup, &popups->PausePopup}) {
      *popup = &scene.CreateObject("Popup", &page);
      (*popup)->Deactivate();
    }
    page.Deactivate();
    manager.PopupPage = popups;

    Object& labels = scene.CreateObject("Hud");
    controller->TxtScore = &labels.Add<UiText>();
    controller->TxtHighScore = &scene.CreateObject("Hi", &labels).Add<UiText>();
    controller->StateView = &scene.CreateObject("Stage", &labels).Add<UiText>();
    controller->LifeView = &scene.CreateObject("Life", &labels).Add<UiText>();
    title = &scene.CreateObject("Title", &labels);
    // Rectangle and text share one object, so the scale and the active flag of `title` stand for
    // both.
    controller->TxtLevelRect = &title->Add<UiRect>();
    controller->TxtLevel = &title->Add<UiText>();
    title->Deactivate();

    controller->Door1 = &scene.CreateObject("DoorBottom", controller->IngameObjects);
    // The doors begin closed, at 1.68 below and above the centre line. The tests expect an opening
    // to take them to -10 and 10, and the next start to bring them back here.
    controller->Door1->SetPosition({0.5f, -1.68f, 0});
    controller->Door2 = &scene.CreateObject("DoorTop", controller->IngameObjects);
    controller->Door2->SetPosition({0.5f, 1.68f, 0});
    controller->GameOverAni = &scene.CreateObject("GameOver", controller->IngameObjects);
    controller->GameOverAni->Deactivate();

    Object& base = scene.CreateObject("Castle", controller->IngameObjects);
    base.Add<SpriteView>();
    castle = &base.Add<Castle>();
  }

  void SetUp() override {
    BattleFixture::SetUp();
    // The base fixture leaves the field awake for map tests; here it is hidden again, because
    // waking it is the work of StartGame.
    controller->IngameObjects->Deactivate();
    // The picture fills four cells with codes 9, 10, 23 and 24, which is why a started battle has
    // four active blocks.
    WriteMap(3, MapText({{"Terrain", Grid().Picture(20, 20, 9)}}));
    GameData::SetState(3);
  }

  // This tells a finished opening only in a first battle: a later start keeps the old state, which
  // may already be 0, until its doors are open.
  bool Opened() const { return controller->GameState == 0; }
  // 1.1 seconds is a little more than the doors need. A failed ASSERT in here returns from the
  // helper only, not from the test that called it.
  void StartAndOpen(bool isReset = true) {
    ASSERT_TRUE(controller->StartGame(isReset));
    Frames(1.1f);
    ASSERT_TRUE(Opened());
  }
};

TEST_F(Battle, CreationLeavesTheFieldHiddenAndNoBattleOpened) {
  EXPECT_EQ(controller->GameState, -10);
  EXPECT_FALSE(controller->IngameObjects->IsActive());
  EXPECT_FLOAT_EQ(controller->BlockSize, 0.12f);
  EXPECT_EQ(GameController::Instance.Get(), controller);
}

// Steps to 0.5, 0.95 and 1.05 seconds, so the state has to change in the last tenth. A win and a
// loss reported during the opening must both leave no trace: no stored "Save", no game-over
// animation.
TEST_F(Battle, StateStaysMinusTenUntilTheDoorsHaveOpened) {
  ASSERT_TRUE(controller->StartGame(true));
  EXPECT_TRUE(controller->IngameObjects->IsActive());
  EXPECT_EQ(ActiveBlocks().size(), 4u);
  Frames(0.5f);
  controller->LevelComplete();
  controller->GameOver();
  EXPECT_EQ(controller->GameState, -10);
  EXPECT_FALSE(GetPrefs().Contains("Save"));
  EXPECT_FALSE(controller->GameOverAni->IsActive());
  Frames(0.45f);
  EXPECT_EQ(controller->GameState, -10);
  Frames(0.1f);
  EXPECT_EQ(controller->GameState, 0);
  EXPECT_FLOAT_EQ(controller->Door1->Position().y, -10);
  EXPECT_FLOAT_EQ(controller->Door2->Position().y, 10);
  // Only the height of a door is moved; its x stays where the scene put it.
  EXPECT_FLOAT_EQ(controller->Door1->Position().x, 0.5f);
  EXPECT_TRUE(levels->Enabled());
}

TEST_F(Battle, DoorsCloseAgainForEveryBattle) {
  StartAndOpen();
  controller->StopGame();
  ASSERT_TRUE(controller->StartGame(false));
  EXPECT_FLOAT_EQ(controller->Door1->Position().y, -1.68f);
  EXPECT_FLOAT_EQ(controller->Door2->Position().y, 1.68f);
  Frames(0.5f);
  // The top door must not have arrived yet, half a second into the second opening.
  EXPECT_LT(controller->Door2->Position().y, 10);
  EXPECT_EQ(controller->GameState, 0);  // kept from the last battle until the doors open
}

// Follows the title by times counted from the start of the battle. The row at 3.2 s accepts any
// scale strictly between hidden and full, which proves that the title shrinks gradually instead of
// vanishing at once.
TEST_F(Battle, TitlePopsInAndShrinksAway) {
  ASSERT_TRUE(controller->StartGame(true));
  EXPECT_EQ(controller->TxtLevelRect->offset, (Vec2{-24, 0}));
  const struct {
    float at;
    float minScale, maxScale;
    bool active;
  } timeline[] = {
      {0.45f, 0, 0, true},        {0.93f, 1.5f, 1.5f, true}, {2.95f, 1.5f, 1.5f, true},
      {3.2f, 0.01f, 1.49f, true}, {3.35f, 0, 0, false},
  };
  float now = 0;
  for (const auto& step : timeline) {
    // Frames takes a span, so each row runs only the difference from the one before. It rounds up
    // to whole frames: the five spans come to 202 frames, about 3.37 s for a last row at 3.35.
    Frames(step.at - now);
    now = step.at;
    SCOPED_TRACE(step.at);
    EXPECT_GE(title->LocalScale().x, step.minScale - 1e-4f);
    EXPECT_LE(title->LocalScale().x, step.maxScale + 1e-4f);
    EXPECT_EQ(title->IsActive(), step.active);
  }
}

TEST_F(Battle, ResetDecidesWhetherTheTankStartsAfresh) {
  const struct {
    bool isReset;
    int life, level;
    bool gun;
  } cases[] = {{true, 3, 1, false}, {false, 2, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isReset);
    player->Life = 2;
    player->Level = 3;
    player->HasGun = true;
    // Draws the tank at level 3 first, so "Tank1-1" after a reset can only come from StartGame
    // drawing it again.
    player->ChangeAnimation();
    ASSERT_TRUE(controller->StartGame(c.isReset));
    EXPECT_EQ(player->Life, c.life);
    EXPECT_EQ(player->Level, c.level);
    EXPECT_EQ(player->_ani->State(), "Tank1-" + std::to_string(c.level)) << "drawn as before";
    EXPECT_EQ(player->HasGun, c.gun);
    EXPECT_EQ(controller->LifeView->text, std::to_string(c.life));
    // Each row begins from a stopped battle, not on top of the one before.
    controller->StopGame();
  }
}

// Everything set before the start is a leftover of an earlier battle, and each leftover must be
// gone afterwards except the stored high score.
TEST_F(Battle, StartShowsTheHudAndPlacesTheShieldedTank) {
  GetPrefs().WriteInt("HighScore", 4200);
  GameController::SetScore(900);
  GameController::CanRerive = false;
  GameController::IsGameover = true;
  controller->Gifts = 2;  // the board of the next battle must not count them again
  player->CurrentDirection = MoveDirection::Left;  // as the last battle left it
  player->_ani->GetObject().SetLocalRotation(90);
  ASSERT_TRUE(controller->StartGame(true));
  EXPECT_EQ(player->CurrentDirection, MoveDirection::Up) << "a fresh tank faces up";
  EXPECT_EQ(player->_ani->GetObject().LocalRotation(), 0);
  EXPECT_EQ(controller->Gifts, 0);
  EXPECT_EQ(controller->TxtScore->text, "0");
  EXPECT_EQ(controller->TxtHighScore->text, "4200");
  // This 3 and the next are the stage, shown in two places; the 3 in LifeView is the number of
  // lives.
  EXPECT_EQ(controller->TxtLevel->text, "3");
  EXPECT_EQ(controller->StateView->text, "3");
  EXPECT_EQ(controller->LifeView->text, "3");
  EXPECT_TRUE(GameController::CanRerive);
  EXPECT_FALSE(GameController::IsGameover);
  EXPECT_TRUE(player->GetObject().IsActiveInTree());
  EXPECT_TRUE(player->CanAttack);
  EXPECT_TRUE(player->IsProtecting);
  // In cells of 0.12 the tank stands 6 to the left of the origin and 24 below it.
  EXPECT_NEAR(player->GetObject().Position().x, -0.72f, 1e-4);
  EXPECT_NEAR(player->GetObject().Position().y, -2.88f, 1e-4);
}

TEST_F(Battle, ClearingAStageStoresTheProgressRecordOnce) {
  StartAndOpen();
  player->Life = 2;
  player->Level = 3;
  // With no gun, the number expected under "HasGun" below is 1, so do not read a stored 1 as "has
  // the gun".
  player->HasGun = false;
  controller->LevelComplete();
  EXPECT_EQ(controller->GameState, 1);
  EXPECT_FALSE(player->GetObject().IsActive());
  Preferences& prefs = GetPrefs();
  EXPECT_EQ(prefs.ReadInt("Save", -1), 1);
  EXPECT_EQ(prefs.ReadInt("CurrentLift", -1), 2);
  EXPECT_EQ(prefs.ReadInt("CurrentLevel", -1), 3);
  EXPECT_EQ(prefs.ReadInt("HasGun", -1), 1);

  // A different life count makes a second store visible: "CurrentLift" would turn from 2 to 1.
  // Once the state is 1, another win or a loss changes nothing.
  player->Life = 1;
  controller->LevelComplete();
  controller->GameOver();
  EXPECT_EQ(prefs.ReadInt("CurrentLift", -1), 2);
  EXPECT_EQ(controller->GameState, 1);
  EXPECT_FALSE(controller->GameOverAni->IsActive());
  EXPECT_EQ(GameData::State(), 3);  // the next-stage button advances, not the clear
}

TEST_F(Battle, LosingStopsTheTankAndOpensTheGameOverPopupThreeSecondsLater) {
  StartAndOpen();
  GameController::SetScore(700);
  LogCapture log;
  castle->Gameover();
  EXPECT_EQ(controller->GameState, 2);
  EXPECT_FALSE(player->Enabled());
  EXPECT_FALSE(player->CanAttack);
  // The tank is switched off as a component but its object stays active, so it can still be seen,
  // unlike after a win.
  EXPECT_TRUE(player->GetObject().IsActive());
  EXPECT_TRUE(controller->GameOverAni->IsActive());
  Frames(2.9f);
  EXPECT_FALSE(popups->GameoverPopup->IsActive());
  Frames(0.2f);
  EXPECT_TRUE(popups->GameoverPopup->IsActive());
  EXPECT_FALSE(controller->GameOverAni->IsActive());
  // The line shows the record as it was before this battle, 0; the 700 is stored as the new one.
  EXPECT_TRUE(log.Contains("Score: 700, HighScore: 0 "));
  EXPECT_EQ(GetPrefs().ReadInt("HighScore", 0), 700);
  // The first result stands: a lost battle cannot be won afterwards.
  controller->LevelComplete();
  EXPECT_EQ(controller->GameState, 2);
}

// An old battle's popup must never open over a new one.
TEST_F(Battle, StoppingABattleCancelsItsPendingPopup) {
  for (const bool won : {false, true}) {
    SCOPED_TRACE(won ? "win" : "game over");
    StartAndOpen();
    if (won) {
      controller->LevelComplete();
    } else {
      controller->GameOver();
    }
    // One second is inside the wait, so the popup is still pending when the battle is stopped.
    Frames(1);
    controller->StopGame();
    EXPECT_FALSE(controller->GameOverAni->IsActive());
    ASSERT_TRUE(controller->StartGame(true));
    LogCapture log;
    // The old game-over popup had two seconds left, so in four it would have opened over the new
    // battle.
    Frames(4);
    EXPECT_FALSE(popups->GetObject().IsActive());
    EXPECT_FALSE(popups->GameoverPopup->IsActive() || popups->WinPopup->IsActive());
    // Checking the score logs a line with this word, so its absence shows that this step was
    // dropped along with the popup.
    EXPECT_FALSE(log.Contains("HighScore"));
    controller->StopGame();
  }
}

// After a restart GameState is still 0 while the doors open: the tank must hold its fire, and
// a shell on the castle must neither end the new battle nor leave the ruin drawn.
TEST_F(Battle, ARestartedBattleCannotBeLostDuringItsOpening) {
  const Sprite whole = engine.atlas.Find("Tile-1");
  auto* renderer = castle->GetObject().Get<SpriteView>();
  renderer->sprite = whole;
  castle->ImgDie = engine.atlas.Find("Tile-2");
  // With a shell template in place a shot could really spawn something, which gives the unchanged
  // count below its meaning.
  controller->BulletPrefab = &BulletTemplate();
  StartAndOpen();
  controller->ButtonPauseClick(nullptr);
  popups->OnButtonRestartClick();
  ASSERT_EQ(controller->GameState, 0);
  Frames(0.2f);
  const int shells = GamePool::Bullet->SpawnedCount();
  player->Fire();
  EXPECT_EQ(GamePool::Bullet->SpawnedCount(), shells) << "fired during the opening";
  castle->Gameover();
  EXPECT_EQ(renderer->sprite, whole);
  // Together with the 0.2 s before, this goes past the end of the opening, so a loss that was
  // merely delayed would show by now.
  Frames(1);
  EXPECT_EQ(controller->GameState, 0);
  EXPECT_TRUE(player->Enabled());
  EXPECT_TRUE(levels->Enabled());
  EXPECT_FALSE(controller->GameOverAni->IsActive());
  castle->Gameover();  // once the battle runs the castle falls as ever
  EXPECT_EQ(controller->GameState, 2);
}

// What the pages ask for begins with the next frame, before any of its phases, so a replay's
// frames hold all the battle sees; a stop before then (STAGES at once) drops it, and a map
// that cannot be read is refused at once, with nothing changed.
TEST_F(Battle, ABattleAskedForBeginsAtTheStartOfTheNextFrame) {
  ASSERT_TRUE(controller->RequestStart(true));
  EXPECT_FALSE(controller->IngameObjects->IsActive()) << "not in the middle of this frame";
  bool begunBeforeInput = false;
  // Opening() is asked when the input phase comes round, so the flag is true only if the battle
  // had begun before that phase of the same frame.
  engine.SetPhaseObserver([&](FramePhase phase) {
    if (phase == FramePhase::Input) begunBeforeInput = controller->Opening();
  });
  engine.Frame(1.0f / 60);
  // The observer writes to a local that is gone before the fixture's engine is, so it is removed
  // once its frame is over.
  engine.SetPhaseObserver(nullptr);
  EXPECT_TRUE(begunBeforeInput);
  EXPECT_TRUE(controller->IngameObjects->IsActive());
  controller->StopGame();
  // Stopped before a frame has run, this request must be forgotten; ten milliseconds or a whole
  // frame later makes no difference.
  ASSERT_TRUE(controller->RequestStart(true));
  controller->StopGame();
  Frames(0.1f);
  EXPECT_FALSE(controller->IngameObjects->IsActive()) << "dropped by the stop";
  // SetUp wrote a map for stage 3 only, so the request fails at once and no battle follows.
  GameData::SetState(4);  // no map of its own
  EXPECT_FALSE(controller->RequestStart(true));
  Frames(0.1f);
  EXPECT_FALSE(controller->IngameObjects->IsActive());
}

TEST_F(Battle, BattleStoppedWhileItsDoorsOpenNeverStartsItsRoster) {
  ASSERT_TRUE(controller->StartGame(true));
  Frames(0.5f);
  controller->StopGame();
  // Switched off by hand, so that an opening still running after the stop would give itself away
  // by switching it on again.
  levels->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(controller->GameState, -10);
  EXPECT_FALSE(levels->Enabled());
}

// Counts the banner calls instead of passing them on, so the tests need no advertising service.
class CountingAds : public AdsManager {
 public:
  int shown = 0, hidden = 0;
  void ShowBanner() override { ++shown; }
  void HideBanner() override { ++hidden; }
};

TEST_F(Battle, BannerHidesWhenTheDoorsOpenAndShowsWhenTheBattleEnds) {
  auto& ads = engine.scene.CreateObject("Ads").Add<CountingAds>();
  // The battle reaches the banner through Instance; if this object were not the registered one,
  // its counts would stay 0.
  ASSERT_EQ(AdsManager::Instance.Get(), &ads);
  StartAndOpen();
  EXPECT_EQ(ads.hidden, 1);
  const int shownBefore = ads.shown;  // the level page's banner at the first frame
  controller->LevelComplete();
  EXPECT_EQ(ads.shown, shownBefore + 1);
}

TEST_F(Battle, PauseAfterTheCastleFellHoldsTheGameOverPopupUntilResumed) {
  StartAndOpen();
  castle->Gameover();
  controller->ButtonPauseClick(nullptr);
  EXPECT_EQ(GetClock().TimeScale(), 0);
  EXPECT_TRUE(popups->PausePopup->IsActive());
  // With the time scale at 0 these frames do not use up the three-second wait. The pause came
  // right after the fall, so nearly all of it is still to run once time moves again.
  Frames(5);
  EXPECT_FALSE(popups->GameoverPopup->IsActive());
  GetClock().SetTimeScale(1);
  Frames(3.1f);
  EXPECT_TRUE(popups->GameoverPopup->IsActive());
}

TEST_F(Battle, PauseIsRefusedOnlyAfterTheFinalDeath) {
  StartAndOpen();
  // The flag is set alone, with the battle still in state 0. As the pause after a fallen castle is
  // allowed, it is this flag and not the lost state that refuses.
  GameController::IsGameover = true;
  controller->ButtonPauseClick(nullptr);
  EXPECT_EQ(GetClock().TimeScale(), 1);
  EXPECT_FALSE(popups->PausePopup->IsActive());
}

TEST_F(Battle, StopReturnsEveryPooledObjectAndHidesTheBattle) {
  StartAndOpen();
  controller->LevelComplete();
  controller->StopGame();
  EXPECT_EQ(GamePool::Item->SpawnedCount(), 0);
  EXPECT_FALSE(player->GetObject().IsActive());
  EXPECT_FALSE(controller->IngameObjects->IsActive());
  // Stopping does not clear the result: the state still says the battle was won.
  EXPECT_EQ(controller->GameState, 1);
}

TEST_F(Battle, CastleIsWholeAgainInTheNextBattle) {
  const Sprite whole = engine.atlas.Find("Tile-1");
  const Sprite ruin = engine.atlas.Find("Tile-2");
  auto* renderer = castle->GetObject().Get<SpriteView>();
  renderer->sprite = whole;
  castle->ImgDie = ruin;
  StartAndOpen();
  castle->Gameover();
  // The ruin has to be seen first, or finding the whole castle later would prove nothing.
  EXPECT_EQ(renderer->sprite, ruin);
  controller->StopGame();
  ASSERT_TRUE(controller->StartGame(true));
  EXPECT_EQ(renderer->sprite, whole);
}

// Equalling the record leaves it as it is. When 1200 beats 1100, the log line still names 1100,
// because it is written with the old record, and only then does GetHighScore return 1200.
TEST_F(Battle, HighScoreIsStoredOnlyWhenBeaten) {
  const struct {
    int score, stored, after;
  } cases[] = {{1200, 1200, 1200}, {1200, 1100, 1200}, {900, 1100, 1100}, {0, 0, 0}};
  for (const auto& c : cases) {
    GetPrefs().WriteInt("HighScore", c.stored);
    GameController::SetScore(c.score);
    LogCapture log;
    controller->CheckHighScore();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "score: Score: " + std::to_string(c.score) +
                                  ", HighScore: " + std::to_string(c.stored) + " ");
    EXPECT_EQ(controller->GetHighScore(), c.after);
  }
  GameController::SetScore(55);
  // The label to look at is TxtScore, not TxtHighScore: it has to show what GetHighScore returns.
  controller->ShowHighScore();
  EXPECT_EQ(controller->TxtScore->text, std::to_string(controller->GetHighScore()));
}

TEST_F(Battle, SoundButtonFlipsTheStoredSwitch) {
  Object& button = engine.scene.CreateObject("Sound");
  auto& image = button.Add<UiImage>();
  controller->ButtonSound = &button;
  controller->SoundOn = engine.atlas.Find("Tile-3");
  controller->SoundOff = engine.atlas.Find("Tile-4");
  controller->ButtonSoundClick(&button);
  // The stored 1 goes with the SoundOff picture, so under this key 1 means muted. The first click
  // finds no stored value and counts it as sound on.
  EXPECT_EQ(GetPrefs().ReadInt("OnSound", -1), 1);
  EXPECT_EQ(image.sprite, controller->SoundOff);
  controller->ButtonSoundClick(&button);
  EXPECT_EQ(GetPrefs().ReadInt("OnSound", -1), 0);
  EXPECT_EQ(image.sprite, controller->SoundOn);
}

// No engine is built here, so the score has to work without scene, label or preferences. It is
// static, hence the resets on both sides, which keep it from leaking between tests.
TEST(Score, WritingWithoutAControllerOnlyStores) {
  StaticResets::ResetAll();
  GameController::SetScore(1234);
  EXPECT_EQ(GameController::Score(), 1234);
  StaticResets::ResetAll();
}

TEST(Stage, StoredStateOutsideTheStagesReadsAsOne) {
  Engine engine;
  EXPECT_EQ(GameData::State(), 1);  // fresh install
  // 100 is the last stage accepted; 0 and 101 are the nearest values refused. A refused value
  // reads as 1 and is not moved to the nearest stage, so 101 does not become 100.
  const struct {
    int stored, reads;
    bool logged;
  } cases[] = {{50, 50, false}, {100, 100, false}, {0, 1, true},
               {101, 1, true},  {-5, 1, true},     {2000000000, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    GetPrefs().WriteInt("state", c.stored);
    LogCapture log;
    EXPECT_EQ(GameData::State(), c.reads);
    // Read a second time because a bad value may be logged only once, not at every read.
    EXPECT_EQ(GameData::State(), c.reads);
    EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_TRUE(log.Contains("\"state\" is " + std::to_string(c.stored)));
    }
  }
}

}  // namespace
}  // namespace bf::test
