// Every way into a battle, driven through the app's own pages headless: the battle is
// recorded as it is played, and its replay ends on the same result line, played afresh as
// --replay and F9's file do, and watched from the records page in the app that played it.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "battle/game_controller.h"
#include "enemies/enemy.h"
#include "enemies/level_manager.h"
#include "platform/core/object.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/physics/box_shape.h"
#include "platform/sdl/sdl_input.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pointer.h"
#include "player/draw_raycast.h"
#include "player/player.h"
#include "replay/autopilot_battle.h"
#include "replay/battle_session.h"
#include "replay/battle_summary.h"
#include "replay/level_page_demo.h"
#include "replay/replay_file.h"
#include "replay/replay_watch.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"
#include "services/house_ad_presenter.h"
#include "ui/game_board.h"
#include "ui/game_settings.h"
#include "ui/item_level.h"
#include "ui/level_page.h"
#include "ui/popup_page.h"
#include "ui/records_page.h"
#include "ui/state_menu.h"
#include "ui/ui_focus.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kWidth = 1280, kHeight = 720;

// The whole app headless, as the window runs it: the frames, then the demo and the watch.
class App {
 public:
  App() {
    BuildGameAtlas(engine.atlas);
    engine.prefs.SuspendWrites();
    engine.prefs.WriteInt(GameSettings::kHowToPlayKey, 1);
    engine.app.SetScreenSize({kWidth, kHeight});
    router.SetScreenSize({kWidth, kHeight});
    session.SetUnattended(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Frame(kDt);
      demo.AfterFrame();
      watch.AfterFrame();
    }
  }
  // A click between two frames, as the window's events arrive.
  void Click(Object& target) {
    UiNode node;
    ASSERT_TRUE(FindUiNode(target, {kWidth, kHeight}, node)) << target.Name();
    const Vec2 at{(node.screen.min.x + node.screen.max.x) / 2,
                  (node.screen.min.y + node.screen.max.y) / 2};
    router.PointerDown(1, at);
    Frames(1);
    router.PointerUp(1, at);
  }
  // A key held for a frame: the pages read it in the middle of that frame.
  void Key(std::string_view axis, float value) {
    engine.input.SetAxis(InputSource::Keyboard, axis, value);
    Frames(1);
    engine.input.SetAxis(InputSource::Keyboard, axis, 0);
    Frames(1);
  }
  void Press(std::string_view button) {
    engine.input.SetButton(InputSource::Keyboard, button, true);
    Frames(1);
    engine.input.SetButton(InputSource::Keyboard, button, false);
  }
  Object& Stage(int stage) {
    std::vector<ItemLevel*> items;
    UiManager::Instance->LevelPage->GetObject().FindAllInChildren(items, true);
    for (ItemLevel* item : items)
      if (item->Level == stage) return item->GetObject();
    ADD_FAILURE() << "no button for stage " << stage;
    return items.front()->GetObject();
  }
  // A button by its name: on a popup, or anywhere in the scene.
  Object& Button(const std::string& name, Object* popup = nullptr) {
    Object* found = popup ? popup->FindChild(name) : engine.scene.Find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  PopupPage& Popups() { return *UiManager::Instance->PopupPage; }
  // The computer player drives the battle for `seconds` or to its end (the demo drives its own).
  void Drive(float seconds, std::uint32_t seed) {
    const bool own = !session.AutopilotOn();
    if (own) session.UseAutopilot(seed);
    for (int f = 0; f < static_cast<int>(seconds / kDt) && !session.Finished(); ++f) Frames(1);
    if (own) session.StopAutopilot();
  }
  std::string Line() const { return session.DecidedSummary().value_or(session.Summary()).Line(); }
  // The house card's close, once it lets itself be closed.
  static void CloseCard() {
    if (HouseAdPresenter* ads = HouseAdPresenter::Find();
        ads && ads->IsFullScreenVisible() && ads->SecondsLeft() <= 0) {
      ads->PressClose();
    }
  }
  // Frames until `popup` shows, closing the house card that may come first.
  void WaitFor(Object* popup) {
    for (int f = 0; f < 60 * 30 && !popup->IsActiveInTree(); ++f) {
      Frames(1);
      CloseCard();
    }
    ASSERT_TRUE(popup->IsActiveInTree());
    Frames(30);  // the popup grows in
  }
  // Back to the pages, then the records page's WATCH of `recording` (saved to `file`) to its
  // end: the result line it shows.
  std::string Watch(const ReplayFile& recording, const std::string& file) {
    EXPECT_TRUE(recording.Save(file));
    Popups().OnButtonSelectBattleClick();
    Frames(11);
    EXPECT_TRUE(watch.Start(file));
    Frames(1);
    for (long f = 0; f < recording.frames + 60 && !session.Finished(); ++f) Frames(1);
    return session.Summary().Line();
  }
  void Pause() {
    Click(Button("ButtonPause"));
    Frames(30);  // the popup grows in
  }

  Engine engine;
  BattleSession session{engine};
  LevelPageDemo demo{engine, session, 5};
  ReplayWatch watch{engine, session};
  UiPointerRouter router{engine.scene};
};

// The window's presses reach a shown battle (the demo, a watch) before anything else, as the
// game wires them.
void PressesGoFirstToShownBattles(SdlInput& input, App& app) {
  input.onUserInput = [&app](bool back) {
    return app.demo.OnUserInput(back) || app.watch.OnUserInput(back);
  };
}

class BattleReplays : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticResets::ResetAll();
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    StaticResets::ResetAll();
    std::filesystem::remove_all(dir);
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bf-battle-replays-" + std::to_string(getpid()));
};

TEST_F(BattleReplays, EveryWayInReplaysToTheSameLine) {
  const struct {
    const char* how;
    std::function<void(App&)> enter;
  } cases[] = {
      {"a click on the level page", [](App& app) { app.Click(app.Stage(2)); }},
      {"Enter on the level page",
       [](App& app) {
         app.Key(Input::kHorizontal, 1);
         app.Press(Input::kSubmit);
       }},
      {"Space on the level page, held into the battle",
       [](App& app) {
         app.Key(Input::kHorizontal, 1);
         app.Key(Input::kHorizontal, 1);
         app.engine.input.SetButton(InputSource::Keyboard, Input::kFire, true);
         app.Frames(12);
         app.engine.input.SetButton(InputSource::Keyboard, Input::kFire, false);
       }},
      {"CONTINUE", [](App& app) { app.Click(app.Button("ButtonContinue")); }},
      {"RESTART after a while",
       [](App& app) {
         app.Click(app.Stage(4));
         app.Drive(7, 11);
         app.Pause();
         app.Click(app.Button("RESTART", app.Popups().PausePopup));
       }},
      {"NEXT after a won stage",
       [](App& app) {
         app.Click(app.Stage(1));
         app.Drive(600, 7);
         ASSERT_EQ(app.session.Summary().outcome, "won");
         app.WaitFor(app.Popups().WinPopup);
         app.Click(app.Button("NEXT", app.Popups().WinPopup));
         // The interstitial that is due comes first; the next stage begins once it closes.
         for (int f = 0; f < 60 * 20 && !GameController::Instance->Opening(); ++f) {
           app.Frames(1);
           app.CloseCard();
         }
       }},
      {"STAGES, then another stage",
       [](App& app) {
         app.Click(app.Stage(5));
         app.Drive(6, 12);
         app.Pause();
         app.Click(app.Button("STAGES", app.Popups().PausePopup));
         app.Frames(20);
         app.Click(app.Stage(2));
       }},
      {"the demo",
       [](App& app) { app.Frames(static_cast<int>(LevelPageDemo::kIdleSeconds / kDt) + 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    StaticResets::ResetAll();
    ReplayFile recording;
    std::string line, watched;
    {
      App app;
      ASSERT_TRUE(OpenGameScene(app.engine));
      app.Frames(37);  // the menus run a while: the clock stands between two physics steps
      c.enter(app);
      const int battle = GameController::Instance->Battle();
      app.Frames(1);
      ASSERT_TRUE(GameController::Instance->Opening()) << "a battle began";
      app.Drive(25, 7);
      ASSERT_EQ(GameController::Instance->Battle(), battle) << "one battle recorded";
      recording = app.session.Recording();
      line = app.Line();
      if (app.demo.Running()) app.demo.Stop();
      // The records page's WATCH of it, in the app that played it, its pools used.
      watched = app.Watch(recording, (dir / "watched.txt").string());
    }
    ASSERT_GT(recording.frames, 60);
    EXPECT_EQ(watched, line) << "watched from the records page";
    StaticResets::ResetAll();
    EXPECT_EQ(AutopilotBattle::Replay(recording).summary.Line(), line) << "played afresh";
  }
}

// Paused with Escape and resumed with Enter on the popup's RESUME: the pages read both in the
// middle of a frame, and the replay presses them on the same frames.
TEST_F(BattleReplays, APauseClosedWithEnterReplaysToTheSameLine) {
  ReplayFile recording;
  std::string line;
  {
    App app;
    app.session.SetUnattended(false);
    ASSERT_TRUE(OpenGameScene(app.engine));
    app.Frames(37);
    app.Click(app.Stage(3));
    app.Drive(8, 7);
    app.engine.input.PressBackKey();
    app.Frames(40);
    ASSERT_EQ(app.Popups().Shown(), app.Popups().PausePopup);
    app.Press(Input::kSubmit);  // RESUME has the focus
    app.Frames(1);
    ASSERT_EQ(app.Popups().Shown(), nullptr) << "resumed";
    app.Drive(10, 8);
    recording = app.session.Recording();
    line = app.Line();
  }
  EXPECT_NE(recording.Write().find(" Submit=1"), std::string::npos);
  StaticResets::ResetAll();
  const AutopilotBattle replayed = AutopilotBattle::Replay(recording);
  EXPECT_EQ(replayed.summary.Line(), line);
  EXPECT_EQ(replayed.recording.Write(), recording.Write());
}

// A person at the window while a battle plays by itself, watched from the records page, a
// --replay in the window or the demo: the back key pauses it and the pause popup is theirs
// (its arrows move the highlight, the battle waits). RESUME plays on, a replay to its recorded
// end; STAGES goes back where the watch or the demo began.
TEST_F(BattleReplays, APersonPausesABattleShownByItselfAndResumesOrLeaves) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  ReplayFile recording;
  std::string line;
  {
    App app;
    ASSERT_TRUE(OpenGameScene(app.engine));
    app.Frames(37);
    app.Click(app.Stage(3));
    app.Drive(20, 7);
    recording = app.session.Recording();
    line = app.Line();
  }
  const std::string file = (dir / "watched.txt").string();
  ASSERT_TRUE(recording.Save(file));
  // Escape on a frame where the replay fires: that press is not one on the popup it opens.
  long shot = 0;
  for (std::size_t i = 1; i < recording.changes.size() && !shot; ++i) {
    const ReplayChange& c = recording.changes[i];
    const bool down = c.inputs.fire == ReplayInputs::kTapped ||
                      (c.inputs.fire == ReplayInputs::kHeld &&
                       recording.changes[i - 1].inputs.fire == ReplayInputs::kReleased);
    if (c.frame > 300 && down) shot = c.frame;
  }
  ASSERT_GT(shot, 0);
  Object* highlighted = nullptr;  // where the person left the level page before the demo
  const struct {
    const char* how;
    std::function<void(App&)> enter;
    bool toRecords;
  } cases[] = {
      {"the records page's WATCH",
       [&](App& app) {
         ASSERT_TRUE(OpenGameScene(app.engine));
         app.Frames(11);
         ASSERT_TRUE(app.watch.Start(file));
       },
       true},
      {"--replay in a window",
       [&](App& app) {
         app.engine.random.Seed(recording.seed);
         app.session.Replay(recording);
         ASSERT_TRUE(StartBattleScene(app.engine, recording.stage));
         app.session.BeginBattle(recording.seed);
         app.watch.Adopt();
       },
       false},
      {"the demo",
       [&](App& app) {
         ASSERT_TRUE(OpenGameScene(app.engine));
         app.Frames(2);
         app.Key(Input::kHorizontal, 1);
         highlighted = app.engine.scene.FindComponent<UiFocus>()->Focused();
         app.Frames(static_cast<int>(LevelPageDemo::kIdleSeconds / kDt) + 2);
         ASSERT_TRUE(app.demo.Running());
       },
       false},
  };
  for (const auto& c : cases) {
    for (const bool leave : {false, true}) {
      SCOPED_TRACE(std::string(c.how) + (leave ? ", left" : ", resumed"));
      StaticResets::ResetAll();
      App app;
      // The person's keys come as the window's events, between two frames.
      SdlInput keys{app.engine.input, app.router};
      PressesGoFirstToShownBattles(keys, app);
      auto tap = [&](SDL_Scancode code) {
        for (const bool down : {true, false}) {
          SDL_Event e{};
          e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
          e.key.keysym.scancode = code;
          keys.HandleEvent(e);
        }
        app.Frames(1);
      };
      auto focused = [&app] { return app.engine.scene.FindComponent<UiFocus>()->Focused(); };
      c.enter(app);
      const bool replay = app.session.Replaying();
      app.Frames(60 * 5);
      while (replay && app.session.Recording().frames < shot) app.Frames(1);
      ASSERT_EQ(GameController::Instance->GameState, 0);
      tap(SDL_SCANCODE_ESCAPE);
      app.Frames(30);
      PopupPage& popups = app.Popups();
      ASSERT_EQ(popups.Shown(), popups.PausePopup) << "Escape pauses";
      ASSERT_TRUE(app.watch.Running() || app.demo.Running());
      const long played = app.session.Recording().frames;
      const Vec3 at = GameController::Instance->Player1->GetObject().Position();
      Object* resume = focused();
      EXPECT_EQ(resume, &app.Button("RESUME", popups.PausePopup)) << "whatever the tank held";
      tap(SDL_SCANCODE_RIGHT);
      EXPECT_NE(focused(), resume) << "the arrows move the popup's highlight";
      tap(SDL_SCANCODE_LEFT);
      app.Frames(60);
      EXPECT_EQ(GameController::Instance->Player1->GetObject().Position(), at) << "it waits";
      if (replay) {
        EXPECT_EQ(app.session.Recording().frames, played) << "no frame of the replay";
      }
      if (leave) {
        app.Click(app.Button("STAGES", popups.PausePopup));
        app.Frames(20);
        EXPECT_FALSE(app.watch.Running() || app.demo.Running());
        EXPECT_FALSE(app.session.Replaying() || app.session.AutopilotOn());
        UiManager& ui = *UiManager::Instance;
        EXPECT_TRUE(ui.LevelPage->GetObject().IsActiveInTree());
        EXPECT_EQ(ui.Records->GetObject().IsActiveInTree(), c.toRecords);
        if (!replay) {
          EXPECT_EQ(focused(), highlighted) << "the highlight where it was left";
        }
        EXPECT_EQ(app.engine.scene.Find("DemoLabel"), nullptr) << "its sign is gone";
        const StateMenu& menu = *app.engine.scene.FindComponent<StateMenu>();
        EXPECT_EQ(menu.ImgSound->sprite, menu.ImgSoundOn) << "the person's sound, not the demo's";
        EXPECT_EQ(app.engine.clock.TimeScale(), 1);
        continue;
      }
      tap(SDL_SCANCODE_ESCAPE);
      ASSERT_EQ(popups.Shown(), nullptr) << "Escape resumes";
      if (!replay) {
        const double time = app.engine.clock.Time();
        app.Frames(60);
        EXPECT_TRUE(app.demo.Running());
        EXPECT_GT(app.engine.clock.Time(), time);
        continue;
      }
      for (long f = 0; f < recording.frames + 60 && !app.session.Finished(); ++f) app.Frames(1);
      EXPECT_EQ(app.Line(), line) << "the recorded end";
      EXPECT_EQ(app.session.Recording().Write(), recording.Write()) << "none of the person's keys";
    }
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The pause button is the touch player's back key: a click on it pauses a watched replay or
// the demo as Escape does, and a click anywhere else still ends it.
TEST_F(BattleReplays, ThePauseButtonPausesABattleShownByItself) {
  ReplayFile recording;
  {
    App app;
    ASSERT_TRUE(OpenGameScene(app.engine));
    app.Frames(37);
    app.Click(app.Stage(3));
    app.Drive(20, 7);
    recording = app.session.Recording();
  }
  const std::string file = (dir / "watched.txt").string();
  ASSERT_TRUE(recording.Save(file));
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "the demo" : "the records page's WATCH");
    StaticResets::ResetAll();
    App app;
    SdlInput window{app.engine.input, app.router};
    PressesGoFirstToShownBattles(window, app);
    // A mouse click as the window's events bring it, between two frames.
    auto click = [&](Vec2 at) {
      for (const bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        window.HandleEvent(e);
        app.Frames(1);
      }
    };
    auto middle = [](const Object& target) {
      UiNode node;
      EXPECT_TRUE(FindUiNode(target, {kWidth, kHeight}, node)) << target.Name();
      return Vec2{(node.screen.min.x + node.screen.max.x) / 2,
                  (node.screen.min.y + node.screen.max.y) / 2};
    };
    auto running = [&app] { return app.watch.Running() || app.demo.Running(); };
    ASSERT_TRUE(OpenGameScene(app.engine));
    if (demo) {
      app.Frames(static_cast<int>(LevelPageDemo::kIdleSeconds / kDt) + 2);
    } else {
      app.Frames(11);
      ASSERT_TRUE(app.watch.Start(file));
    }
    app.Frames(60 * 3);
    ASSERT_TRUE(running());
    ASSERT_EQ(GameController::Instance->GameState, 0);
    PopupPage& popups = app.Popups();
    click(middle(app.Button("ButtonPause")));
    app.Frames(30);
    ASSERT_EQ(popups.Shown(), popups.PausePopup) << "the pause button pauses";
    EXPECT_TRUE(running());
    click(middle(app.Button("RESUME", popups.PausePopup)));
    app.Frames(5);
    ASSERT_EQ(popups.Shown(), nullptr) << "the popup's buttons are the person's";
    EXPECT_TRUE(running());
    click({kWidth / 2.0f, kHeight / 2.0f});
    app.Frames(5);
    EXPECT_FALSE(running()) << "a click on the field ends it";
  }
}

// A person takes the revive offer (WATCH, the clip to its end) and plays on, or declines it
// with a click on NO: the replay plays on through the offer, the tank comes back on the same
// frame or the battle is lost on it, and the battle ends alike.
TEST_F(BattleReplays, ARevivedOrDeclinedBattleReplaysToTheSameLine) {
  for (const bool revive : {true, false}) {
    SCOPED_TRACE(revive ? "revived" : "declined");
    StaticResets::ResetAll();
    ReplayFile recording;
    std::string line, watched;
    {
      App app;
      app.session.SetUnattended(false);  // someone at the window answers the popups
      ASSERT_TRUE(OpenGameScene(app.engine));
      app.Frames(37);
      app.Click(app.Stage(13));
      Player& tank = *GameController::Instance->Player1;
      // The computer player, slow to react, loses the last life; it lets go before the offer.
      app.session.UseAutopilot(7, 0.3f);
      for (int f = 0; f < 60 * 300 && tank.Life > 0; ++f) app.Frames(1);
      app.session.StopAutopilot();
      PopupPage& popups = app.Popups();
      app.WaitFor(popups.VideoAdsPopup);
      app.Click(app.Button(revive ? "WATCH" : "NO", popups.VideoAdsPopup));
      if (revive) {
        for (int f = 0; f < 60 * 60 && !tank.GetObject().IsActive(); ++f) {
          app.Frames(1);
          App::CloseCard();
        }
        ASSERT_TRUE(tank.GetObject().IsActive()) << "revived";
        ASSERT_EQ(GameController::Instance->Revives(), 1);
        app.Drive(20, 8);
      } else {
        app.Frames(10);
        ASSERT_EQ(app.session.DecidedSummary().value_or(app.session.Summary()).outcome, "lost");
      }
      recording = app.session.Recording();
      line = app.Line();
      watched = app.Watch(recording, (dir / "watched.txt").string());
      if (!revive) {
        app.Frames(2);
        EXPECT_TRUE(app.watch.Running());
        EXPECT_FALSE(app.Popups().VideoAdsPopup->IsActiveInTree()) << "the offer answered NO";
        EXPECT_EQ(GameController::Instance->GameState, 2) << "and the battle lost on screen";
        // Then the game over as the battle showed it, with no banner, and back.
        bool bannerSeen = false;
        for (int f = 0; f < 60 * 30 && app.watch.Running(); ++f) {
          app.Frames(1);
          if (app.Popups().GameoverPopup->IsActiveInTree()) break;
          if (const HouseAdPresenter* ads = HouseAdPresenter::Find())
            bannerSeen = bannerSeen || ads->IsBannerVisible();
        }
        EXPECT_TRUE(app.Popups().GameoverPopup->IsActiveInTree()) << "the game-over popup seen";
        EXPECT_FALSE(bannerSeen) << "no ad over a replay";
        app.Frames(static_cast<int>(60 * (ReplayWatch::kLinger + 0.5f)));
        EXPECT_FALSE(app.watch.Running());
        EXPECT_TRUE(UiManager::Instance->Records->GetObject().IsActiveInTree());
      }
    }
    EXPECT_EQ(recording.Write().find(" Revive=1") != std::string::npos, revive);
    EXPECT_EQ(watched, line) << "watched from the records page";
    StaticResets::ResetAll();
    const AutopilotBattle replayed = AutopilotBattle::Replay(recording);
    EXPECT_EQ(replayed.summary.Line(), line) << "played afresh";
    EXPECT_EQ(replayed.recording.Write(), recording.Write()) << "the same inputs and revive read";
  }
}

// The demo's battle ends as a person's does: the revive offer nobody takes is declined, the
// board and the popup of the end show without a banner, and then the level page comes back,
// with its banner.
TEST_F(BattleReplays, TheDemoShowsItsBattlesEndThenTheLevelPage) {
  App app;
  ASSERT_TRUE(OpenGameScene(app.engine));
  app.Frames(static_cast<int>(60 * (LevelPageDemo::kIdleSeconds + 1)));
  ASSERT_TRUE(app.demo.Running());
  for (int f = 0; f < 60 * 600 && BattleSummary::OutcomeNow(true) == "running"; ++f) app.Frames(1);
  ASSERT_NE(BattleSummary::OutcomeNow(true), "running");
  PopupPage& popups = app.Popups();
  bool boardSeen = false, bannerSeen = false, endSeen = false;
  for (int f = 0; f < 60 * 30 && app.demo.Running(); ++f) {
    app.Frames(1);
    boardSeen = boardSeen || UiManager::Instance->Board->IsOpen();
    endSeen =
        endSeen || popups.GameoverPopup->IsActiveInTree() || popups.WinPopup->IsActiveInTree();
    if (const HouseAdPresenter* ads = HouseAdPresenter::Find())
      bannerSeen = bannerSeen || (ads->IsBannerVisible() && app.demo.Running());
  }
  EXPECT_TRUE(boardSeen);
  EXPECT_TRUE(endSeen);
  EXPECT_FALSE(bannerSeen) << "no ad over the demo";
  app.Frames(2);
  EXPECT_TRUE(UiManager::Instance->LevelPage->GetObject().IsActiveInTree());
  EXPECT_TRUE(HouseAdPresenter::Find()->IsBannerVisible()) << "the level page's banner back";
}

}  // namespace
}  // namespace bf
