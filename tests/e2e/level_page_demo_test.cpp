// The demo on the level page, the pause when the window is left, short key presses, a person's
// keys beside the computer player and a stage whose map cannot be read, driven through SDL
// events as a person would drive them.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/sdl_input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_pointer.h"
#include "platform/ui/ui_text.h"
#include "player/player.h"
#include "replay/battle_session.h"
#include "replay/level_page_demo.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"
#include "services/ads_manager.h"
#include "services/analytics_client.h"
#include "services/house_ad_presenter.h"
#include "support/log_capture.h"
#include "ui/focus_pause.h"
#include "ui/game_page.h"
#include "ui/game_settings.h"
#include "ui/horizontal_scroll.h"
#include "ui/item_level.h"
#include "ui/level_page.h"
#include "ui/popup_page.h"
#include "ui/sound_controller.h"
#include "ui/state_menu.h"
#include "ui/ui_focus.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// Each test gets its own engine, runner, battle session, demo and SDL input, wired together in the
// constructor. Tests push SDL events and call Frames; nothing else moves time on, so a run does
// not depend on the speed of the machine.
class LevelPageDemoTest : public ::testing::Test {
 protected:
  // The dummy driver has to be chosen before SDL_Init reads the variable. With it, and with only
  // the event subsystem started, the tests need no display.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  // The members are already built here, so the folder, preferences and callbacks can be set up on
  // them. SDL's event queue belongs to the process, not to the fixture, so whatever an earlier
  // test left in it is dropped first.
  LevelPageDemoTest() {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SetLogToStderr(false);
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine.prefs.Open((dir / "prefs.json").string());
    engine.prefs.WriteInt(GameSettings::kHowToPlayKey, 1);  // not a first start
    engine.prefs.Save();
    engine.app.SetDataDir(dir.string());
    // The client writes into the same folder as the preferences, so an event recorded during a
    // demo would show up when DataFolder is compared before and after.
    AnalyticsClient::Install(
        std::make_unique<AnalyticsClient>(dir.string(), AnalyticsClient::Options{}));
    BuildGameAtlas(engine.atlas);
    input.SetSizes({1280, 720}, {1280, 720});
    input.onUserInput = [this](bool back) { return demo.OnUserInput(back); };
    // The demo is stopped before the pause handler runs, so the handler finds the level page again
    // and not a battle the demo was playing.
    input.onFocusLost = [this] {
      ++focusLosses;
      demo.Stop();
      FocusPause::OnFocusLost();
    };
  }
  // This body runs before the members are destroyed. The analytics client is taken out before the
  // folder it was given is deleted.
  ~LevelPageDemoTest() override {
    AnalyticsClient::Install(nullptr);
    SetLogToStderr(true);
    fs::remove_all(dir);
  }

  // One pass reads the events, steps the game, then lets the demo act, so an event pushed
  // beforehand is seen by the very next frame. The duration is rounded up to whole frames: any
  // positive time runs at least one, and passing exactly one frame time runs one.
  void Frames(double seconds) {
    for (double t = 0; t < seconds; t += runner.FrameTime()) {
      input.PollEvents();
      runner.Step();
      demo.AfterFrame();
    }
  }
  void Frame() { Frames(runner.FrameTime()); }
  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
  // negative value is an error, so both fail here. The assertion leaves this helper, not the
  // calling test.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // All but the type and the scancode stays zero, including the repeat flag, so this counts as a
  // fresh press and not as the system's key repeat.
  static SDL_Event Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
  }
  /// Down and up again before the next frame: shorter than a frame.
  void Tap(SDL_Scancode code) {
    Push(Key(code, true));
    Push(Key(code, false));
    Frame();
  }
  // Depth first: a child is tested before its own children are searched. The object passed in is
  // not tested itself, and null comes back when no button has that stage.
  static Object* StageButton(Object& under, int stage) {
    for (Object* child : under.Children()) {
      if (const ItemLevel* item = child->Get<ItemLevel>(); item && item->Level == stage)
        return child;
      if (Object* found = StageButton(*child, stage)) return found;
    }
    return nullptr;
  }
  Object* Focused() const { return engine.scene.FindComponent<UiFocus>()->Focused(); }
  /// Plays until the battle's doors have opened.
  void ToRunningBattle() {
    const GameController& gc = *GameController::Instance;
    // The wait is bounded, so a battle that never reaches state 0 fails the assertion below
    // instead of hanging the run. State 0 comes before the doors are open, hence the fixed time
    // after it.
    for (int i = 0; i < 600 && gc.GameState != 0; ++i) Frame();
    Frames(4.5);
    ASSERT_EQ(gc.GameState, 0);
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  /// Every file of the data folder with its contents.
  std::map<std::string, std::string> DataFolder() const {
    // Keyed by file name, so comparing two of these maps notices a file added, removed or changed
    // by a single byte. Only the top level of the folder is read.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
  // A null page counts as not shown, and a page under an inactive parent does too.
  bool Shown(const PageBase* page) const { return page && page->GetObject().IsActiveInTree(); }

  // The process id keeps test programs running side by side apart. Tests within one process share
  // the name, which is why the constructor empties the folder first.
  fs::path dir = fs::temp_directory_path() / ("bf-demo-" + std::to_string(::getpid()));
  // The engine is declared before the members that take a reference to it, and so is destroyed
  // after them. Keep this order: session before demo, router before input.
  Engine engine;
  HeadlessRunner runner{engine};
  BattleSession session{engine};
  LevelPageDemo demo{engine, session, 7};
  UiPointerRouter router{engine.scene};
  SdlInput input{engine.input, router};
  int focusLosses = 0;
};

// The scene is opened once for all three rounds, so each later round also shows that the idle time
// starts from zero after a demo has ended, and that a demo can follow a demo.
TEST_F(LevelPageDemoTest, StartsAfterThirtyIdleSecondsEndsOnAnyInputAndWritesNothing) {
  SDL_Event key{}, tap{}, pad{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_SPACE;
  tap.type = SDL_FINGERDOWN;
  // SDL gives touch positions as fractions of the window from 0 to 1, so this is its middle.
  tap.tfinger.x = tap.tfinger.y = 0.5f;
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  const struct {
    const char* what;
    SDL_Event event;
  } enders[] = {{"a key", key}, {"a tap", tap}, {"a pad button", pad}};

  ASSERT_TRUE(OpenGameScene(engine));
  UiManager& ui = *UiManager::Instance;
  const int stage = GameData::State();
  for (const auto& ender : enders) {
    SCOPED_TRACE(ender.what);
    // With the thirty seconds of the test's name, 29 pass here without a demo. The 2 further on
    // bring the total to 31, by which time it must have started.
    Frames(LevelPageDemo::kIdleSeconds - 1);
    EXPECT_FALSE(demo.Running());
    // Anything still unsaved is written before the snapshot. Otherwise the Save at the end of the
    // round would write it, and the difference would be blamed on the demo.
    engine.prefs.Save();
    const auto before = DataFolder();
    Frames(2);
    ASSERT_TRUE(demo.Running());
    EXPECT_TRUE(Shown(ui.GamePage));
    EXPECT_FALSE(Shown(ui.LevelPage));
    const Object* label = engine.scene.Find("DemoLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->FindInChildren<UiText>()->text, "DEMO");
    EXPECT_FALSE(SoundController::SoundOn()) << "quiet";
    Frames(8);
    EXPECT_TRUE(demo.Running());

    Push(ender.event);
    Frames(runner.FrameTime());
    EXPECT_FALSE(demo.Running());
    // The second frame gives a press that had slipped through to the level page time to open
    // something, which the page checks below would then notice.
    Frames(runner.FrameTime());
    EXPECT_TRUE(Shown(ui.LevelPage)) << "the input ended the demo and pressed nothing";
    EXPECT_FALSE(Shown(ui.GamePage));
    EXPECT_EQ(engine.scene.Find("DemoLabel"), nullptr);
    EXPECT_EQ(GameData::State(), stage);
    // The suspension has to be lifted by now, or the Save that follows would write nothing and the
    // comparison of the folder would prove nothing.
    EXPECT_FALSE(engine.prefs.WritesSuspended());
    engine.prefs.Save();
    EXPECT_EQ(DataFolder(), before) << "no progress, score, play count or analytics";
  }
}

// The first half leaves the window on the level page, where nothing may pause. The second leaves
// it in three ways during a battle and expects the pause popup, a stopped clock and saved
// preferences each time.
TEST_F(LevelPageDemoTest, LeavingTheWindowPausesABattleAndNotTheLevelPage) {
  ASSERT_TRUE(OpenGameScene(engine));
  UiManager& ui = *UiManager::Instance;
  Frames(1);
  Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Frames(1);
  EXPECT_EQ(focusLosses, 1);
  EXPECT_TRUE(Shown(ui.LevelPage));
  EXPECT_EQ(ui.PopupPage->Shown(), nullptr);
  EXPECT_EQ(engine.clock.TimeScale(), 1);

  const struct {
    const char* what;
    SDL_Event event;
  } leaves[] = {{"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST)},
                {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED)},
                {"to the background", SDL_Event{SDL_APP_WILLENTERBACKGROUND}}};
  GameController& gc = *GameController::Instance;
  for (const auto& leave : leaves) {
    SCOPED_TRACE(leave.what);
    GameData::SetState(3);
    ui.OpenGamePage();
    ASSERT_TRUE(gc.StartGame(true));
    Frames(2);
    // The value is flipped (0 becomes 1, anything else becomes 0) so that there is a real change
    // waiting to be saved. Without it the check of IsDirty could pass with nothing written.
    engine.prefs.WriteInt("OnSound", engine.prefs.ReadInt("OnSound") == 0 ? 1 : 0);
    Push(leave.event);
    Frames(1);
    EXPECT_EQ(ui.PopupPage->Shown(), ui.PopupPage->PausePopup);
    EXPECT_EQ(engine.clock.TimeScale(), 0);
    EXPECT_FALSE(engine.prefs.IsDirty()) << "preferences on disk are current";
    // An exact comparison is right here: at time scale 0 a second of frames adds nothing at all to
    // the game clock.
    const double frozen = engine.clock.Time();
    Frames(1);
    EXPECT_EQ(engine.clock.Time(), frozen);
    // The pause is left through its own button before the battle is stopped, so the next round
    // does not begin with the popup up and the clock at 0.
    ui.PopupPage->OnButtonResumeClick();
    gc.StopGame();
    ui.OpenLevelPage();
  }
}

TEST_F(LevelPageDemoTest, TheLevelPageAfterADemoLooksAndActsAsBefore) {
  ASSERT_TRUE(OpenGameScene(engine));
  UiManager& ui = *UiManager::Instance;
  Frames(1);
  const HouseAdPresenter* ads = HouseAdPresenter::Find();
  ASSERT_NE(ads, nullptr);
  const StateMenu& menu = *engine.scene.FindComponent<StateMenu>();
  Object& sound = menu.ImgSound->GetObject();
  ASSERT_TRUE(ads->IsBannerVisible());
  ASSERT_TRUE(SoundController::SoundOn());
  ASSERT_EQ(sound.Get<UiImage>()->sprite, menu.ImgSoundOn);
  HorizontalScroll& paging = *ui.LevelPage->GetObject().FindInChildren<HorizontalScroll>(true);
  // The paging and the highlight are moved away from where they start. A demo that merely reset
  // the level page to its opening state would then fail the checks at the end.
  paging.NextClick();
  Frame();
  Tap(SDL_SCANCODE_DOWN);
  Tap(SDL_SCANCODE_RIGHT);
  Frame();
  Object* highlighted = Focused();
  ASSERT_NE(highlighted, nullptr);
  ASSERT_EQ(paging.CurrentPage(), 1);

  // The idle time counts from the last tap above, so the demo has been running for about five
  // seconds when this returns.
  Frames(LevelPageDemo::kIdleSeconds + 5);
  ASSERT_TRUE(demo.Running());
  ASSERT_FALSE(ads->IsBannerVisible()) << "the battle hides it";
  Tap(SDL_SCANCODE_SPACE);
  Frame();
  ASSERT_FALSE(demo.Running());
  EXPECT_TRUE(ads->IsBannerVisible());
  EXPECT_TRUE(SoundController::SoundOn());
  EXPECT_EQ(sound.Get<UiImage>()->sprite, menu.ImgSoundOn) << "the icon says what plays";
  EXPECT_EQ(paging.CurrentPage(), 1);
  EXPECT_EQ(Focused(), highlighted) << "the highlight where it was left";
  // The click toggles the setting itself. Had the demo left the sound off behind an icon that says
  // on, this one click would turn it on and the next check would fail.
  sound.Get<UiButton>()->onClick();
  EXPECT_FALSE(SoundController::SoundOn()) << "one tap turns it off";
  EXPECT_EQ(sound.Get<UiImage>()->sprite, menu.ImgSoundOff);
}

// Three pages take the same steps: a tap right moves the highlight, half a second passes without
// another move, and a tap left moves it again. The last part carries the same short taps into a
// battle.
TEST_F(LevelPageDemoTest, AKeyPressShorterThanAFrameMovesTheHighlightAndPresses) {
  ASSERT_TRUE(OpenGameScene(engine));
  UiManager& ui = *UiManager::Instance;
  GameData::SetState(1);
  const struct {
    const char* what;
    std::function<void()> open;
  } pages[] = {
      {"the level page", [] {}},
      {"a menu page", [&ui] { ui.OpenMenuPage(ui.Settings); }},
      {"the pause popup",
       [&ui] {
         ui.OpenGamePage();
         ASSERT_TRUE(GameController::Instance->StartGame(true));
         GameController::Instance->ButtonPauseClick(nullptr);
       }},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.what);
    page.open();
    Frames(0.5);
    Object* before = Focused();
    ASSERT_NE(before, nullptr);
    Tap(SDL_SCANCODE_RIGHT);
    Frame();
    Object* moved = Focused();
    EXPECT_NE(moved, before);
    Frames(0.5);
    EXPECT_EQ(Focused(), moved) << "a tap does not repeat";
    Tap(SDL_SCANCODE_LEFT);
    Frame();
    // Only a move away is asked for, not a return to the first object, because left need not undo
    // right in every layout.
    EXPECT_NE(Focused(), moved);
    // The same clean-up follows every case, so these calls also run where no battle was started
    // and no menu page was opened.
    GameController::Instance->StopGame();
    ui.OpenLevelPage();
    ui.CloseMenuPage();
  }

  // Enter on the focused stage starts it; in the battle a tap of fire fires once.
  Frames(0.5);
  Tap(SDL_SCANCODE_RETURN);
  Frame();
  ASSERT_TRUE(Shown(ui.GamePage));
  ToRunningBattle();
  const Player& tank = *GameController::Instance->Player1;
  // A full load at the start means that no earlier shot or unfinished reload can be mistaken for
  // the one fired by the tap.
  ASSERT_EQ(tank.NumBullet, tank.MaxNumBullet);
  Tap(SDL_SCANCODE_SPACE);
  int shots = 0;
  for (int i = 0, was = tank.NumBullet + 1; i < 60; ++i, Frame()) {
    if (tank.NumBullet < was) ++shots;
    was = tank.NumBullet;
  }
  EXPECT_EQ(shots, 1);
}

// Driving and firing belong to the computer player here, while Escape and the arrows on a popup
// stay with the person. Escape is pressed three times and has a different job each time: pause,
// close the card, resume.
TEST_F(LevelPageDemoTest, UnderTheComputerPlayerThePersonsKeysStillPauseGoBackAndCloseTheAd) {
  ASSERT_TRUE(OpenGameScene(engine));
  UiManager& ui = *UiManager::Instance;
  GameController& gc = *GameController::Instance;
  Frames(1);
  GameData::SetState(2);
  session.UseAutopilot(5, 0, true);  // it stands still: whatever moves the tank is a person
  ui.OpenGamePage();
  ASSERT_TRUE(gc.StartGame(true));
  ToRunningBattle();
  const Vec3 at = gc.Player1->GetObject().Position();
  // Up stays down through the tap of fire and the half second after it, so a held key and a short
  // one are both tried. It is released before the popup opens, where a held arrow could move the
  // highlight.
  Push(Key(SDL_SCANCODE_UP, true));
  Tap(SDL_SCANCODE_SPACE);
  Frames(0.5);
  Push(Key(SDL_SCANCODE_UP, false));
  EXPECT_EQ(gc.Player1->GetObject().Position(), at) << "the tank is the computer player's";
  EXPECT_EQ(gc.Player1->NumBullet, gc.Player1->MaxNumBullet);

  Tap(SDL_SCANCODE_ESCAPE);
  Frame();
  ASSERT_EQ(ui.PopupPage->Shown(), ui.PopupPage->PausePopup) << "Escape pauses";
  HouseAdPresenter& ads = *HouseAdPresenter::Find();
  // Pausing may already have brought up a card, so one is asked for only when none is showing.
  if (!ads.IsFullScreenVisible()) AdsManager::Instance->ShowFull();
  Frame();
  ASSERT_TRUE(ads.IsFullScreenVisible()) << "a card over the pause popup";
  // The card cannot be closed until its countdown has run out, so Escape has to wait for it. The
  // limit of 600 frames keeps a stuck countdown from hanging the test.
  for (int i = 0; i < 600 && ads.SecondsLeft() > 0; ++i) Frame();
  Tap(SDL_SCANCODE_ESCAPE);
  Frame();
  EXPECT_FALSE(ads.IsFullScreenVisible()) << "Escape closes the card";
  ASSERT_EQ(ui.PopupPage->Shown(), ui.PopupPage->PausePopup);
  Object* resume = Focused();
  Tap(SDL_SCANCODE_RIGHT);
  Frame();
  EXPECT_NE(Focused(), resume) << "the arrows move the popup's highlight";
  Tap(SDL_SCANCODE_LEFT);
  Frame();
  Tap(SDL_SCANCODE_ESCAPE);
  Frame();
  EXPECT_EQ(ui.PopupPage->Shown(), nullptr) << "Escape resumes";
  EXPECT_EQ(engine.clock.TimeScale(), 1);
  Frames(0.5);
  EXPECT_EQ(gc.Player1->GetObject().Position(), at);
}

TEST_F(LevelPageDemoTest, AStageWhoseMapCannotBeReadLeadsBackToTheLevelPageWithANotice) {
  // The game's own assets, but for stage 7's map, which is not a map.
  const fs::path assets = dir / "assets";
  // Maps is made as a real folder and filled with links file by file. Linking the folder as a
  // whole would make the change to stage 7 below land in the game's own assets.
  fs::create_directories(assets / "Maps");
  const fs::path real = AssetsDir();
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "Maps")
      fs::create_symlink(entry.path(), assets / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(real / "Maps"))
    fs::create_symlink(entry.path(), assets / "Maps" / entry.path().filename());
  // This removes the link, not the file behind it. Without it the stream on the next line would
  // follow the link and overwrite the real map.
  fs::remove(assets / "Maps" / "Map7.json");
  // The text stops in the middle of an object, so parsing must fail. The temporary stream closes
  // at the end of the statement, so the file is complete before the scene opens.
  std::ofstream(assets / "Maps" / "Map7.json") << "{\"width\": ";
  SetAssetsDir(assets.string());
  ASSERT_TRUE(OpenGameScene(engine));
  UiManager& ui = *UiManager::Instance;
  Frames(1);

  const struct {
    const char* what;
    std::function<void()> enter;
  } ways[] = {
      {"its stage button",
       [&] { StageButton(ui.LevelPage->GetObject(), 7)->Get<UiButton>()->onClick(); }},
      {"CONTINUE", [&] { ui.LevelPage->OnContinueClick(); }},
      {"NEXT after stage 6",
       [&] {
         // This replaces the 7 set by the loop: the battle is on stage 6, whose map can be read,
         // and NEXT is what leads to stage 7.
         GameData::SetState(6);
         ui.OpenGamePage();
         ASSERT_TRUE(GameController::Instance->StartGame(true));
         Frames(1);
         ui.PopupPage->OnButtonNextClick();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    // CONTINUE takes the last stage played when it is not cleared, so this setting is what sends
    // it to stage 7.
    GameData::SetState(7);
    const int cleared = GameData::ClearedCount();
    // A new capture for every way in, so a line logged by an earlier round cannot satisfy this
    // one.
    test::LogCapture log;
    way.enter();
    Frame();
    EXPECT_TRUE(Shown(ui.LevelPage));
    EXPECT_FALSE(Shown(ui.GamePage));
    EXPECT_EQ(ui.PopupPage->Shown(), nullptr);
    EXPECT_EQ(engine.clock.TimeScale(), 1);
    ASSERT_NE(ui.LevelPage->Notice, nullptr);
    EXPECT_TRUE(ui.LevelPage->Notice->GetObject().IsActiveInTree());
    EXPECT_EQ(ui.LevelPage->Notice->text, "STAGE 7 CANNOT BE READ");
    EXPECT_TRUE(log.Contains("Maps/Map7: ")) << "and the log says why";
    EXPECT_EQ(GameData::ClearedCount(), cleared);
    // Waiting the notice out also hides it before the next round, whose check then sees its own
    // notice and not this one.
    Frames(LevelPage::kNoticeSeconds + 0.5);
    EXPECT_FALSE(ui.LevelPage->Notice->GetObject().IsActiveInTree()) << "it goes away";
  }
  // The assets folder is a setting of the process, and the links are deleted with the test's
  // folder, so later tests need the real path back.
  SetAssetsDir(real.string());
}

}  // namespace
}  // namespace bf
