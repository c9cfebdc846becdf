// The menu's own pages as a player goes through them, with the mouse and the keys through the
// SDL back end: settings that survive a restart, a remapped key in a battle, how to play at the
// first start, CONTINUE and the cleared count, a battle kept in the records and watched again,
// and the window's close.

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "battle/difficulty.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/record_book.h"
#include "e2e/example_fixture.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_text.h"
#include "player/player.h"
#include "replay/autopilot.h"
#include "replay/battle_session.h"
#include "replay/battle_summary.h"
#include "replay/replay_watch.h"
#include "scene/game_scene.h"
#include "services/analytics_client.h"
#include "services/house_ad_presenter.h"
#include "services/leaderboard_offer.h"
#include "ui/game_board.h"
#include "ui/game_settings.h"
#include "ui/how_to_play_page.h"
#include "ui/level_page.h"
#include "ui/popup_page.h"
#include "ui/records_page.h"
#include "ui/settings_page.h"
#include "ui/ui_manager.h"

namespace bf::test {
namespace {

namespace fs = std::filesystem;

// Adds to the example fixture a data folder of its own and helpers that find a page's objects by
// name and click them where they are laid out. A restart is played by opening the preferences and
// the scene a second time on the same folder.
class MenuPages : public ExampleFixture {
 protected:
  // The folder is emptied first because its name is the same on every run, and settings kept from
  // an earlier one would change what a first start does.
  MenuPages() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine.app.SetDataDir(dir.string());
    engine.prefs.Open(PrefsPath());
    // The manager is looked up when the request arrives, not captured, so the handler still works
    // after Open has built the scene again. With no manager there is nothing to pause and the
    // close is allowed.
    input.onCloseRequest = [] {
      UiManager* ui = UiManager::Instance.Get();
      return !ui || ui->OnCloseRequest();
    };
  }
  ~MenuPages() override { fs::remove_all(dir); }

  std::string PrefsPath() const { return (dir / "prefs.json").string(); }
  // Call this before Open, which otherwise shows how to play over the level page and covers the
  // buttons the test wants to click.
  void NotFirstStart() { engine.prefs.WriteInt(GameSettings::kHowToPlayKey, 1); }
  // May be called again in one test. The pointer to the manager is then fetched anew, and
  // references taken from the scene before must be fetched again too. A failed assertion leaves
  // only this helper.
  void Open() {
    ASSERT_TRUE(OpenGameScene(engine));
    Frames(2);
    ui = UiManager::Instance.Get();
    ASSERT_NE(ui, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Counts 60 frames to the second and drops any fraction of a frame: 0.25 gives 15 frames, 0.26
  // gives 15.6 and so 15 as well.
  void Seconds(double s) { Frames(static_cast<int>(s * 60)); }
  // The click goes through the mouse at the middle of the target's rectangle on the screen, so an
  // object covering the target would receive it instead. A rectangle from 100 to 201 across is
  // clicked at 150. Press and release fall in separate frames.
  void Click(Object& target) {
    UiNode node;
    ASSERT_TRUE(FindUiNode(target, {kWidth, kHeight}, node)) << target.Name();
    const int x = static_cast<int>((node.screen.min.x + node.screen.max.x) / 2);
    const int y = static_cast<int>((node.screen.min.y + node.screen.max.y) / 2);
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, x, y);
    Frame();
  }
  // The key is held for one frame, and a second frame follows the release so that its effect can
  // be checked straight away.
  void Tap(SDL_Scancode code) {
    Key(code, true);
    Frame();
    Key(code, false);
    Frame();
  }
  static Object& On(PageBase* page, const char* name) {
    Object* o = page ? page->GetObject().FindChild(name) : nullptr;
    if (!o) {
      ADD_FAILURE() << "no " << name;
      static Object* none = nullptr;
      return *none;
    }
    return *o;
  }
  Object& Level(const char* name) { return On(ui->LevelPage, name); }
  SettingsPage& Settings() { return *static_cast<SettingsPage*>(ui->Settings); }
  // An action can have several keys, told apart by their slot. The page keeps the label, while the
  // object to click is the label's parent. When no entry matches, the failure is noted and the
  // page itself is returned, so the caller still has an object.
  Object& KeyButton(KeyAction action, int slot) {
    for (const SettingsPage::KeyButton& k : Settings().keys) {
      if (k.action == action && k.slot == slot) return *k.label->GetObject().Parent();
    }
    ADD_FAILURE() << "no key button";
    return Settings().GetObject();
  }
  std::string Caption(const char* button) {
    return On(ui->Settings, button).FindChild("Caption")->Get<UiText>()->text;
  }
  // Waits for the popup of a battle's end or a pause, closing the house card over it.
  Object* PopupAfterAnyAd() {
    // Looks for at most 1200 frames, 20 seconds, and returns null after that. A card is dealt with
    // before the popup beneath it, and no popup is accepted in the first 31 frames, which leaves a
    // card time to appear over it.
    for (int i = 0; i < 60 * 20; ++i) {
      if (HouseAdPresenter* ads = HouseAdPresenter::Find(); ads && ads->IsFullScreenVisible()) {
        if (ads->SecondsLeft() <= 0) ads->PressClose();
      } else if (Object* shown = ui->PopupPage->Shown(); shown && i > 30) {
        Frames(30);  // its slide-in: a click lands where its buttons rest
        return shown;
      }
      Frame();
    }
    return nullptr;
  }
  // Closes the house card, if one is up, once it lets itself be closed: the one a battle's
  // end keeps until its popup is left.
  void CloseAnyAd() {
    // Returns at once when no card is up. The same limit of 20 seconds applies, and running into
    // it is not reported here.
    for (int i = 0; i < 60 * 20; ++i) {
      HouseAdPresenter* ads = HouseAdPresenter::Find();
      if (!ads || !ads->IsFullScreenVisible()) return;
      if (ads->SecondsLeft() <= 0) ads->PressClose();
      Frame();
    }
  }
  bool Shown(PageBase* page) const { return page && page->GetObject().IsActive(); }
  // The field is up (its doors may still be opening).
  bool BattleRunning() const {
    // The state alone is not enough: the objects of the field have to be active as well. Without a
    // controller there is no battle.
    const GameController* gc = GameController::Instance.Get();
    return gc && gc->GameState != 1 && gc->GameState != 2 && gc->IngameObjects &&
           gc->IngameObjects->IsActive();
  }

  // One folder per test: ctest runs them side by side.
  const fs::path dir = fs::path(testing::TempDir()) /
                       (std::string("brickfire_menu_") +
                        testing::UnitTest::GetInstance()->current_test_info()->name());
  // Null until Open has run; the helpers that reach for a page need it set.
  UiManager* ui = nullptr;
};

// Every setting is moved off its default, so a value that was not saved would come back as the
// default and be noticed. The key bindings are tested with one change that is accepted and one
// that is refused.
TEST_F(MenuPages, SettingsSetWithTheMouseAndKeysSurviveARestart) {
  Open();
  ASSERT_TRUE(Shown(ui->HowToPlay)) << "a first start opens how to play";
  Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(Shown(ui->HowToPlay));
  EXPECT_FALSE(engine.app.QuitRequested()) << "Escape closed the page, it did not quit";

  Click(Level("ButtonSettings"));
  ASSERT_TRUE(Shown(ui->Settings));
  Object& page = ui->Settings->GetObject();
  Click(*page.FindChild("EffectsBarMore"));     // 8 -> 9
  Click(*page.FindChild("MusicBar"));           // the bar's middle: 5
  Click(*page.FindChild("ButtonVibration"));    // off
  Click(*page.FindChild("ButtonStickSide"));    // right
  Click(*page.FindChild("SizeBarMore"));        // 110 %
  Click(*page.FindChild("OpacityBarLess"));     // 90 %
  Click(*page.FindChild("ButtonAnalytics"));    // off
  Click(*page.FindChild("ButtonSoundSwitch"));  // off
  Click(Settings().levels[Difficulty::Hard].image->GetObject());
  // Clicking a key button makes the page wait for a key, and the next one pressed is taken for
  // that slot instead of doing its usual job.
  Click(KeyButton(KeyAction::Fire, 0));
  Tap(SDL_SCANCODE_K);
  EXPECT_EQ(Settings().message->text, "K NOW FIRE");
  // K went to fire just above, so offering it for the second key of up makes a clash. One key may
  // not serve two actions, and W has to stay where it was.
  Click(KeyButton(KeyAction::Up, 1));
  Tap(SDL_SCANCODE_K);
  EXPECT_EQ(Settings().message->text, "K IS ALREADY FIRE; PICK ANOTHER");
  EXPECT_EQ(engine.input.bindings.Key(KeyAction::Up, 1), "W") << "a refused key changes nothing";
  Frames(2);  // the changes reach the file

  // A restart: everything is read back from the file.
  engine.input.bindings.ResetToDefaults();
  // Opening the file again replaces the values held in memory. With the bindings put back to their
  // defaults just before, K can only return from the file.
  engine.prefs.Open(PrefsPath());
  Open();
  EXPECT_FALSE(Shown(ui->HowToPlay)) << "how to play opens at the first start only";
  Click(Level("ButtonSettings"));
  EXPECT_EQ(GameSettings::EffectsVolume(), 9);
  EXPECT_EQ(GameSettings::MusicVolume(), 5);
  EXPECT_EQ(GameSettings::ControlSize(), 110);
  EXPECT_EQ(GameSettings::ControlOpacity(), 90);
  EXPECT_EQ(Difficulty::Current(), Difficulty::Hard);
  EXPECT_EQ(Caption("ButtonVibration"), "OFF");
  EXPECT_EQ(Caption("ButtonStickSide"), "RIGHT");
  EXPECT_EQ(Caption("ButtonAnalytics"), "OFF");
  EXPECT_EQ(Caption("ButtonSoundSwitch"), "OFF");
  EXPECT_EQ(engine.input.bindings.Key(KeyAction::Fire, 0), "K");
  EXPECT_EQ(KeyButton(KeyAction::Fire, 0).FindChild("Caption")->Get<UiText>()->text, "K");

  Click(*ui->Settings->GetObject().FindChild("ButtonResetKeys"));
  EXPECT_TRUE(engine.input.bindings.IsDefault());
}

// Only the first key of up is replaced. The test measures how far the tank really travels, so it
// covers the whole way from the settings page through the input to the battle.
TEST_F(MenuPages, ARemappedKeyDrivesTheTankAndTheOldOneNoLonger) {
  NotFirstStart();
  Open();
  Click(Level("ButtonSettings"));
  Click(KeyButton(KeyAction::Up, 0));
  Tap(SDL_SCANCODE_I);
  Click(On(ui->Settings, "ButtonBack"));
  Click(Level("ButtonContinue"));
  ASSERT_TRUE(BattleRunning());
  Seconds(2);  // the doors open
  const Player& tank = *GameController::Instance->Player1;
  // Returns the change in height, positive for up. The key is held for 15 frames, and the 18 after
  // its release let the tank come to rest, so one measurement does not run into the next.
  auto drive = [&](SDL_Scancode code) {
    const float from = tank.GetObject().Position().y;
    Key(code, true);
    Seconds(0.25);
    Key(code, false);
    Seconds(0.3);
    return tank.GetObject().Position().y - from;
  };
  EXPECT_GT(drive(SDL_SCANCODE_I), 0.1f) << "I drives up now";
  // Down is tried after up because the tank has then just left the space below it and cannot be
  // blocked there.
  EXPECT_LT(drive(SDL_SCANCODE_S), -0.1f);
  EXPECT_FLOAT_EQ(drive(SDL_SCANCODE_UP), 0) << "the arrow gave its place to I";
  EXPECT_GT(drive(SDL_SCANCODE_W), 0.1f) << "the second key of up is kept";
}

TEST_F(MenuPages, HowToPlayDescribesTheDeviceInUseAndOpensFromTheMenu) {
  NotFirstStart();
  Open();
  EXPECT_FALSE(Shown(ui->HowToPlay));
  Click(Level("ButtonHowToPlay"));
  ASSERT_TRUE(Shown(ui->HowToPlay));
  auto& page = *static_cast<HowToPlayPage*>(ui->HowToPlay);
  EXPECT_EQ(page.controlsTitle->text, "CONTROLS: KEYBOARD");
  EXPECT_EQ(page.controlLines[2]->text, "FIRE: SPACE OR J   PAUSE: ESCAPE OR P");
  // The touch is there to change the device in use; the page has to rewrite its lines while it
  // stays open.
  Finger(SDL_FINGERDOWN, 7, 600, 400);
  Frame();
  Finger(SDL_FINGERUP, 7, 600, 400);
  Frame();
  EXPECT_EQ(page.controlsTitle->text, "CONTROLS: TOUCH");
  EXPECT_EQ(page.controlLines[0]->text, "DRIVE: THE STICK, LOWER LEFT");
  Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(Shown(ui->HowToPlay));
}

// The search begins at the last stage played and takes it if it is not cleared; otherwise it goes
// on upwards, from 100 to 1, until it finds one that is not. The first part asks the rule
// directly, the second goes through the button.
TEST_F(MenuPages, ContinueStartsTheFirstStageNotClearedFromTheLastOnePlayed) {
  // In the third case 99, 100 and then 1 are passed over, which leaves 2. In the last one 40 is
  // cleared and 41 is not, so the cleared 42 beyond the gap plays no part.
  const struct {
    int last;
    std::vector<int> cleared;
    int expected;
  } cases[] = {
      {5, {}, 5},             // lost there: again
      {5, {5, 6}, 7},         // cleared: on to the next not cleared
      {99, {99, 100, 1}, 2},  // past 100 comes 1
      {40, {40, 42}, 41},     //
  };
  NotFirstStart();
  Open();
  for (const auto& c : cases) {
    // Cleared marks from the case before would carry over, so all hundred are wiped first.
    for (int s = 1; s <= 100; ++s) engine.prefs.WriteInt("Cleared" + std::to_string(s), 0);
    for (int s : c.cleared) GameData::SetCleared(s);
    GameData::SetState(c.last);
    EXPECT_EQ(GameData::ContinueStage(), c.expected) << "last played " << c.last;
  }
  // The last stage played is still 40 from the final case. With every stage cleared the search
  // finds nothing and falls back to it.
  for (int s = 1; s <= 100; ++s) GameData::SetCleared(s);
  EXPECT_EQ(GameData::ContinueStage(), 40) << "all cleared: the last one played";

  // The comparison is stored as a number: 1 for stages 1 and 2, 0 for the other 98.
  for (int s = 1; s <= 100; ++s) engine.prefs.WriteInt("Cleared" + std::to_string(s), s <= 2);
  GameData::SetState(2);
  // The scene is opened again so that the level page is built from the marks just written.
  Open();
  EXPECT_EQ(Level("TxtCleared").Get<UiText>()->text, "2 / 100 CLEARED");
  Click(Level("ButtonContinue"));
  EXPECT_TRUE(BattleRunning());
  EXPECT_EQ(GameData::State(), 3);
}

// The battle may end either way, since the checks follow the outcome it had. One record is
// expected because the folder started empty, and watching it must add neither a battle nor an
// event.
TEST_F(MenuPages, ABattlePlayedToItsEndIsKeptAndItsReplayWatchedFromTheRecords) {
  NotFirstStart();
  BattleSession session(engine);
  ReplayWatch watch(engine, session);
  // The records page starts a replay, and asks whether one can be played, through these two
  // functions, so they are set before the page is opened.
  RecordsPage::watch = [&watch](const std::string& path) { return watch.Start(path); };
  RecordsPage::canWatch = &ReplayWatch::CanPlay;
  Open();
  Click(Level("ButtonContinue"));
  ASSERT_TRUE(BattleRunning());
  // A scripted player: the computer player's choices fed as a person's keys would be.
  Autopilot pilot(7);
  ReplayInputs fed;
  // Stops at the battle's end, or after 18,000 frames, five minutes of play, when the outcome
  // would still be running and the assertion below fails.
  for (int frame = 0; frame < 60 * 300 && BattleSummary::OutcomeNow() == "running"; ++frame) {
    const ReplayInputs in = pilot.Decide(engine.clock.UnscaledDeltaTime());
    // Feed is given the new inputs together with those fed the frame before, so it can tell what
    // has changed between them.
    Autopilot::Feed(engine.input, in, fed);
    fed = in;
    Frame();
  }
  const std::string outcome = BattleSummary::OutcomeNow();
  ASSERT_NE(outcome, "running");
  // Taken as soon as the battle ends, before any popup is dealt with, to be compared with the
  // score that was kept.
  const int score = GameController::Score();
  // Empty inputs against the last ones fed let go of whatever the pilot still held, so no key
  // stays down on the popup.
  Autopilot::Feed(engine.input, {}, fed);
  Object* shown = PopupAfterAnyAd();  // after the board
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(ui->Board->Level->text, "NORMAL") << "the board says the difficulty";
  const std::vector<BattleRecord> best = RecordBook::Best();
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0].score, score);
  EXPECT_EQ(best[0].stage, 1);
  EXPECT_EQ(best[0].won, outcome == "won");
  EXPECT_EQ(best[0].date, RecordBook::Today());
  EXPECT_EQ(RecordBook::Totals().battles, 1);

  Click(*shown->FindChild("STAGES"));
  CloseAnyAd();
  Click(Level("ButtonRecords"));
  auto& records = *static_cast<RecordsPage*>(ui->Records);
  ASSERT_TRUE(Shown(ui->Records));
  EXPECT_EQ(records.rows[0].score->text, std::to_string(score));
  EXPECT_EQ(records.rows[0].difficulty->text, "NORMAL");
  ASSERT_TRUE(records.rows[0].watch->IsActive());
  EXPECT_FALSE(records.rows[1].watch->IsActive()) << "no battle, no button";

  // From here every event recorded would be the watch's.
  AnalyticsClient::Install(
      std::make_unique<AnalyticsClient>(dir.string(), AnalyticsClient::Options{}));
  Click(*records.rows[0].watch);
  ASSERT_TRUE(watch.Running());
  const long most = 60L * 300;
  long frames = 0;
  // The watch needs its own call after every frame, as the application's loop would give it. The
  // count ends the loop if the replay never finishes, and the check after it then fails.
  while (!session.Finished() && frames++ < most) {
    Frame();
    watch.AfterFrame();
  }
  EXPECT_TRUE(session.Finished()) << "the replay played to its last frame";
  // The end as the battle showed it: the board's tally, then its popup a while; no banner.
  Object* end = outcome == "won" ? ui->PopupPage->WinPopup : ui->PopupPage->GameoverPopup;
  bool boardSeen = false, bannerSeen = false;
  // Board and banner are sampled in every frame, because either could come and go before the popup
  // is up. The loop ends with the popup, or after 30 seconds without one.
  for (int i = 0; i < 60 * 30 && watch.Running() && !end->IsActiveInTree(); ++i) {
    Frame();
    watch.AfterFrame();
    boardSeen = boardSeen || ui->Board->IsOpen();
    if (const HouseAdPresenter* ads = HouseAdPresenter::Find())
      bannerSeen = bannerSeen || ads->IsBannerVisible();
  }
  EXPECT_TRUE(boardSeen);
  ASSERT_TRUE(end->IsActiveInTree()) << "the popup of the battle's end";
  EXPECT_FALSE(bannerSeen) << "no ad over a replay";
  // This runs to half a second before the popup's time is over, and the watch must still be on.
  // The 60 frames after it reach half a second past that time, by which the watch must have ended.
  for (int i = 0; i < 60 * (ReplayWatch::kLinger - 0.5f); ++i) {
    Frame();
    watch.AfterFrame();
  }
  EXPECT_TRUE(watch.Running()) << "the popup stays a while";
  for (int i = 0; i < 60 && watch.Running(); ++i) {
    Frame();
    watch.AfterFrame();
  }
  EXPECT_FALSE(watch.Running());
  EXPECT_TRUE(Shown(ui->Records)) << "back where the player pressed WATCH";
  EXPECT_EQ(RecordBook::Totals().battles, 1) << "watching a replay is nobody's battle";
  // The client is taken out before its file is looked for, so the check sees all that it left
  // behind.
  AnalyticsClient::Install(nullptr);
  EXPECT_FALSE(fs::exists(dir / "events.jsonl")) << "and records no event";
}

// The records page reads the online board from the address the player gave, drops names no
// player could choose, and says so when there is no address or no answer.
TEST_F(MenuPages, TheRecordsPageShowsTheOnlineBoard) {
  httplib::Server server;
  server.Get("/api/leaderboard", [](const httplib::Request& req, httplib::Response& res) {
    // Stage 0 asks for the best of all stages, which is what the heading expected further down
    // says.
    EXPECT_EQ(req.get_param_value("stage"), "0");
    // The second name holds markup and must be dropped. The places are numbered after that, so bo
    // comes out as 2 and not 3.
    res.set_content(R"([{"name": "Ann", "score": 4400, "stage": 2, "verified": true},
                        {"name": "<b>x</b>", "score": 9, "stage": 1, "verified": true},
                        {"name": "bo", "score": 2200, "stage": 1, "verified": true}])",
                    "application/json");
  });
  // The port is bound before the thread starts, so its number is known here and a request cannot
  // arrive too early. Letting the system pick a free one keeps tests running side by side from
  // clashing.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&server] { server.listen_after_bind(); });
  // Empty texts are left out, so the tests can compare the whole list and would notice a line too
  // many.
  const auto lines = [&] {
    std::vector<std::string> out;
    for (Object* child : static_cast<RecordsPage*>(ui->Records)->Leaderboard->Children()) {
      if (const UiText* text = child->Get<UiText>(); text && !text->text.empty())
        out.push_back(text->text);
    }
    return out;
  };
  // The answer comes from another thread in real time, while frames here take almost none, so each
  // turn also sleeps for 10 ms. After 300 turns, three seconds or more, it gives up, and the
  // comparison that follows reports what is there instead.
  const auto openRecords = [&](const std::string& until) {
    Click(Level("ButtonRecords"));
    for (int i = 0; i < 300 && (lines().empty() || lines()[0] != until); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  NotFirstStart();
  Open();
  openRecords("ONLINE: NO LEADERBOARD ADDRESS GIVEN");
  EXPECT_EQ(lines(), std::vector<std::string>{"ONLINE: NO LEADERBOARD ADDRESS GIVEN"});
  Tap(SDL_SCANCODE_ESCAPE);
  // The address is installed after the page has been seen without one, so the page must look for
  // it each time it is opened.
  LeaderboardOffer::Install(std::make_unique<LeaderboardOffer>(
      "http://127.0.0.1:" + std::to_string(port), "Ann", nullptr));
  openRecords("ONLINE BEST, ALL STAGES");
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"ONLINE BEST, ALL STAGES", "1. ANN 4400", "2. BO 2200"}));
  Tap(SDL_SCANCODE_ESCAPE);
  server.stop();
  // Stopping the server makes its thread return, and the thread has to be joined before it is
  // destroyed or the program would be terminated. The address stays installed but nothing answers
  // there now.
  serving.join();
  openRecords("ONLINE: THE SERVER CANNOT BE REACHED");
  EXPECT_EQ(lines(), std::vector<std::string>{"ONLINE: THE SERVER CANNOT BE REACHED"});
}

TEST_F(MenuPages, TheCloseAsksNothingOnTheMenusButPausesABattleFirst) {
  NotFirstStart();
  Open();
  // Polls by hand instead of calling Frame, because the answer of PollEvents is what matters:
  // false means the application should end. The step after it lets the pause popup appear.
  auto closeKeepsRunning = [&] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    const bool running = input.PollEvents();
    runner.Step();
    return running;
  };
  EXPECT_FALSE(closeKeepsRunning()) << "no battle: quit at once";
  // An answer of false ends nothing here, since the test runs its own loop, so it can go on to a
  // battle in the same scene.
  Click(Level("ButtonContinue"));
  Seconds(2);
  EXPECT_TRUE(closeKeepsRunning()) << "a running battle pauses instead";
  EXPECT_EQ(ui->PopupPage->Shown(), ui->PopupPage->PausePopup);
  EXPECT_FALSE(closeKeepsRunning()) << "asked again, the app quits";

  // A new scene leaves the paused battle behind. The button asks the application itself to quit,
  // so the flag is checked and not the answer of PollEvents.
  Open();
  Click(Level("ButtonQuit"));
  EXPECT_TRUE(engine.app.QuitRequested());
}

}  // namespace
}  // namespace bf::test
