// The app as it opens: the level page, its menu and paging, the stage buttons, the score
// board, the screen fitting and the HUD beside the field at every screen shape.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "maps/own_stage.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_collector.h"
#include "platform/render/pixel_font.h"
#include "platform/render/text_layout.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_drawer.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pointer.h"
#include "platform/ui/ui_widgets.h"
#include "player/player.h"
#include "scene/build_pages.h"
#include "scene/game_scene.h"
#include "support/event_capture.h"
#include "support/log_capture.h"
#include "ui/build_page.h"
#include "ui/canvas_fit_inside.h"
#include "ui/canvas_follow_device.h"
#include "ui/focus_pause.h"
#include "ui/game_board.h"
#include "ui/game_page.h"
#include "ui/game_settings.h"
#include "ui/horizontal_scroll.h"
#include "ui/hud_layout.h"
#include "ui/item_level.h"
#include "ui/level_page.h"
#include "ui/online_board.h"
#include "ui/own_stages_page.h"
#include "ui/page_base.h"
#include "ui/popup_page.h"
#include "ui/records_page.h"
#include "ui/state_menu.h"
#include "ui/tank_score_infor.h"
#include "ui/ui_focus.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticResets::ResetAll();
    events.Install();
    // The how-to page of a first start would lie over the level page these tests drive.
    engine.prefs.WriteInt(GameSettings::kHowToPlayKey, 1);
    ASSERT_TRUE(OpenGameScene(engine));
    ui = UiManager::Instance.Get();
    ASSERT_NE(ui, nullptr);
    engine.Frame(kDt);
  }
  void TearDown() override { StaticResets::ResetAll(); }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.Frame(kDt);
  }
  HorizontalScroll& Paging() { return *engine.scene.FindComponent<HorizontalScroll>(); }

  static constexpr float kDt = 1.0f / 60;
  test::LogCapture log;
  Engine engine;
  // After the engine, whose start resets the analytics client.
  test::EventCapture events;
  UiManager* ui = nullptr;
};

TEST_F(Screens, OpensOnTheLevelPageAndCountsTheStartAfterThreeSeconds) {
  EXPECT_TRUE(ui->LevelPage->GetObject().IsActive());
  EXPECT_FALSE(ui->GamePage->GetObject().IsActive());
  EXPECT_FALSE(ui->PopupPage->GetObject().IsActive());
  EXPECT_EQ(engine.app.TargetFrameRate(), UiManager::kTargetFrameRate);
  Run(2.8f);
  EXPECT_FALSE(engine.prefs.Contains("PlayCount")) << "leaving now must count nothing";
  EXPECT_FALSE(events.Contains("PlayCount"));
  Run(0.3f);
  EXPECT_EQ(engine.prefs.ReadInt("PlayCount", 0), 2);
  EXPECT_TRUE(events.Contains(R"("name":"PlayCount","params":[{"name":"Count","int":1}])"));
}

TEST_F(Screens, BackQuitsOnlyFromTheLevelPage) {
  ItemLevel* stage = engine.scene.FindComponent<ItemLevel>();
  stage->LevelClick();
  Run(1.2f);
  engine.input.PressBackKey();
  engine.Frame(kDt);
  EXPECT_FALSE(engine.app.QuitRequested());
  EXPECT_EQ(ui->PopupPage->Shown(), ui->PopupPage->PausePopup);
  ui->PopupPage->OnButtonSelectBattleClick();
  engine.input.PressBackKey();
  engine.Frame(kDt);
  EXPECT_TRUE(engine.app.QuitRequested());
}

// On the popups at a battle's end, back is the way back: to the stages, or past the offer.
TEST_F(Screens, BackLeavesTheEndOfBattlePopups) {
  PopupPage& popups = *ui->PopupPage;
  const struct {
    const char* name;
    void (PopupPage::*show)();
    bool toStages;
  } cases[] = {{"game over", &PopupPage::ShowGameover, true},
               {"stage cleared", &PopupPage::ShowWin, true},
               {"revive offer", &PopupPage::ShowVideo, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene.FindComponent<ItemLevel>()->LevelClick();
    Run(1.2f);
    (popups.*c.show)();
    engine.input.PressBackKey();
    engine.Frame(kDt);
    EXPECT_FALSE(engine.app.QuitRequested());
    if (c.toStages) {
      EXPECT_TRUE(ui->LevelPage->GetObject().IsActive());
    } else {
      // Declined: the battle is lost, and its board tallies before the game-over popup.
      for (int i = 0; i < 60 * 20 && !popups.Shown(); ++i) engine.Frame(kDt);
      EXPECT_EQ(popups.Shown(), popups.GameoverPopup);
      popups.OnButtonSelectBattleClick();
    }
    Run(0.1f);
  }
}

TEST_F(Screens, MenuSoundSwitchAndItsIconFromTheStoredState) {
  StateMenu* menu = engine.scene.FindComponent<StateMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->ImgSound->sprite, menu->ImgSoundOn);
  const struct { int stored, after; } cases[] = {{0, 1}, {1, 0}, {5, 0}};
  for (const auto& c : cases) {
    engine.prefs.WriteInt("OnSound", c.stored);
    menu->OnButtonSoundClick();
    EXPECT_EQ(engine.prefs.ReadInt("OnSound", -1), c.after) << c.stored;
    EXPECT_EQ(menu->ImgSound->sprite, c.after ? menu->ImgSoundOff : menu->ImgSoundOn);
  }
}

TEST_F(Screens, TheBattlesSoundButtonFollowsTheMenusSwitch) {
  StateMenu* menu = engine.scene.FindComponent<StateMenu>();
  GameController* gc = GameController::Instance.Get();
  menu->OnButtonSoundClick();  // off
  engine.scene.FindComponent<ItemLevel>()->LevelClick();
  EXPECT_EQ(gc->ButtonSound->Get<UiImage>()->sprite, gc->SoundOff);
  gc->ButtonSoundClick(nullptr);  // on again, from the battle
  ui->PopupPage->OnButtonSelectBattleClick();
  EXPECT_EQ(menu->ImgSound->sprite, menu->ImgSoundOn);
}

TEST(ScreensStart, ABattleStartedAtOnceStoresNoStageAndShowsTheGamePage) {
  Engine engine;
  engine.prefs.WriteInt("state", 12);
  ASSERT_TRUE(StartBattleScene(engine, 7));
  engine.Frame(1.0f / 60);
  EXPECT_EQ(GameData::State(), 7);
  EXPECT_EQ(engine.prefs.ReadInt("state", 0), 12);
  UiManager* ui = UiManager::Instance.Get();
  EXPECT_TRUE(ui->GamePage->GetObject().IsActive());
  EXPECT_FALSE(ui->LevelPage->GetObject().IsActive());
  StaticResets::ResetAll();
}

// The window can be left, or closed, while a battle started at once is still being set up:
// the battle waits under its pause popup, not frozen behind a curtain with nothing to press.
TEST(ScreensStart, ABattleLeftBeforeItsFirstFrameWaitsUnderItsPausePopup) {
  const struct {
    const char* what;
    void (*leave)();
  } leaves[] = {{"focus lost", [] { FocusPause::OnFocusLost(); }},
                {"close asked", [] { EXPECT_FALSE(UiManager::Instance->OnCloseRequest()); }}};
  for (const auto& leave : leaves) {
    SCOPED_TRACE(leave.what);
    StaticResets::ResetAll();
    Engine engine;
    ASSERT_TRUE(StartBattleScene(engine, 1));
    leave.leave();
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    PopupPage& popups = *UiManager::Instance->PopupPage;
    EXPECT_EQ(popups.Shown(), popups.PausePopup);
    EXPECT_EQ(engine.clock.TimeScale(), 0);
    EXPECT_EQ(engine.clock.Time(), 0);
    popups.OnButtonResumeClick();
    for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(GameController::Instance->GameState, 0) << "the doors opened";
    EXPECT_EQ(popups.Shown(), nullptr);
  }
  StaticResets::ResetAll();
}

TEST(ScreensStart, ASoundSwitchedOffBeforeStartShowsOffAtOnce) {
  StaticResets::ResetAll();
  Engine engine;
  engine.prefs.WriteInt("OnSound", 1);
  ASSERT_TRUE(OpenGameScene(engine));
  engine.Frame(1.0f / 60);
  StateMenu* menu = engine.scene.FindComponent<StateMenu>();
  EXPECT_EQ(menu->ImgSound->sprite, menu->ImgSoundOff);
  StaticResets::ResetAll();
}

TEST_F(Screens, StageButtonsAreNumberedAndStartTheirStageWithAFullReset) {
  std::vector<ItemLevel*> items;
  ui->LevelPage->GetObject().FindAllInChildren(items);
  ASSERT_EQ(items.size(), 100u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->Level, static_cast<int>(i) + 1);
    EXPECT_EQ(items[i]->TxtLevel->text, std::string("#").append(std::to_string(i + 1)));
  }
  GameController* gc = GameController::Instance.Get();
  gc->Player1->Life = 1;
  GameController::SetScore(900);
  items[4]->GetObject().Get<UiButton>()->onClick();
  EXPECT_EQ(GameData::State(), 5);
  engine.Frame(kDt);  // the battle begins with the next frame
  EXPECT_EQ(gc->Player1->Life, 3);
  EXPECT_EQ(GameController::Score(), 0);
  EXPECT_FALSE(ui->LevelPage->GetObject().IsActive());
  EXPECT_TRUE(ui->GamePage->GetObject().IsActive());
  EXPECT_TRUE(events.Contains(R"("name":"PlayerLevel","params":[{"name":"Level5","text":"1"}])"));
}

TEST_F(Screens, AStageButtonShowsItsBestScoreAndClearedMark) {
  GameData::RecordScore(3, 1500);
  GameData::RecordScore(3, 900);  // lower: kept at 1500
  GameData::SetCleared(3);
  std::vector<ItemLevel*> items;
  ui->LevelPage->GetObject().FindAllInChildren(items);
  ItemLevel* third = items[2];
  third->ShowRecord();
  EXPECT_EQ(third->TxtBest->text, "1500");
  EXPECT_TRUE(third->ClearedMark->IsActive());
}

// Which of Previous and Next are shown, page by page.
struct PageCase {
  int pages;
  const char* clicks;  // n: next, p: previous
  const char* shown;   // per step after the start: "PN" both, "N" next only, "P" previous only
};

TEST_F(Screens, PreviousAndNextAcrossThreeAndTwoPages) {
  const PageCase cases[] = {{3, "nnpp", "PN P PN N"}, {2, "npn", "P N P"}};
  for (const PageCase& c : cases) {
    Scene& scene = engine.scene;
    Object& view = scene.CreateObject("View");
    view.Add<UiRect>().size = {300, 100};
    Object& content = scene.CreateObject("Content", &view);
    content.Add<UiRect>().size = {300.0f * c.pages, 100};
    for (int i = 0; i < c.pages; ++i) scene.CreateObject("Page", &content);
    view.Add<UiScrollView>().content = &content;
    Object& next = scene.CreateObject("Next");
    next.Add<UiButton>();
    Object& previous = scene.CreateObject("Previous");
    previous.Add<UiButton>();
    auto& paging = view.Add<HorizontalScroll>();
    paging.Next = &next;
    paging.Previous = &previous;
    engine.Frame(kDt);
    EXPECT_FALSE(previous.IsActive());
    EXPECT_TRUE(next.IsActive());
    std::string seen;
    for (const char* k = c.clicks; *k; ++k) {
      (*k == 'n' ? next : previous).Get<UiButton>()->onClick();
      if (!seen.empty()) seen += ' ';
      seen += std::string(previous.IsActive() ? "P" : "") + (next.IsActive() ? "N" : "");
    }
    EXPECT_EQ(seen, c.shown) << c.pages << " pages";
    scene.DestroyNow(view);
  }
}

// Back from a battle, the level page shows the page of the stage just played.
TEST_F(Screens, TheLevelPageOpensOnThePageOfTheStageLastPlayed) {
  std::vector<ItemLevel*> items;
  ui->LevelPage->GetObject().FindAllInChildren(items, true);
  for (const int stage : {45, 100, 3}) {
    SCOPED_TRACE(stage);
    for (ItemLevel* item : items) {
      if (item->Level == stage) item->LevelClick();
    }
    Run(1.2f);
    ui->PopupPage->OnButtonSelectBattleClick();
    engine.Frame(kDt);
    EXPECT_EQ(Paging().CurrentPage(), (stage - 1) / 20);
  }
}

// Enter on the next-page arrow pages on; on the last page it does not fall through to a stage.
TEST_F(Screens, EnterThatPagesToTheEndStartsNoStage) {
  HorizontalScroll& paging = Paging();
  UiFocus& focus = *engine.scene.FindComponent<UiFocus>();
  focus.SetFocus(paging.Next);
  for (int press = 0; press < paging.Pages(); ++press) {
    engine.input.SetButton(InputSource::Script, Input::kSubmit, true);
    engine.Frame(kDt);
    engine.input.SetButton(InputSource::Script, Input::kSubmit, false);
    engine.Frame(kDt);
  }
  EXPECT_TRUE(ui->LevelPage->GetObject().IsActive()) << "a stage started";
  EXPECT_EQ(paging.CurrentPage(), paging.Pages() - 2) << "the last press pages back";
}

TEST_F(Screens, ADragSnapsToTheNearestPageWithinTheStrip) {
  HorizontalScroll& paging = Paging();
  ASSERT_EQ(paging.Pages(), 5);
  const float w = paging.PageWidth();
  auto* content = engine.scene.FindComponent<UiScrollView>()->content->Get<UiRect>();
  const struct {
    float x;
    int page;
  } cases[] = {{-0.4f, 0}, {-0.6f, 1}, {-2.45f, 2}, {-9.0f, 4}, {0.8f, 0}, {3.0f, 0}};
  for (const auto& c : cases) {
    content->offset.x = c.x * w;
    paging.OnBeginDrag();
    paging.OnEndDrag();
    EXPECT_EQ(paging.CurrentPage(), c.page) << c.x;
    EXPECT_FLOAT_EQ(content->offset.x, -c.page * w) << c.x;
  }
}

// Wide, and upright in four columns or two: a drag of a little over half the strip's width,
// from a stage or from the strip between stages.
TEST_F(Screens, AFingerOrMouseDragTurnsThePageAndPressesNoStage) {
  HorizontalScroll& paging = Paging();
  std::vector<ItemLevel*> items;
  ui->LevelPage->GetObject().FindAllInChildren(items);
  const struct {
    Vec2 screen;
    bool onStage;
  } cases[] = {{{1280, 720}, true}, {{1280, 720}, false}, {{600, 1066}, true}, {{540, 1200}, true}};
  for (const auto& c : cases) {
    const Vec2 screen = c.screen;
    SCOPED_TRACE(testing::Message()
                 << screen.x << "x" << screen.y << (c.onStage ? "" : " between"));
    engine.app.SetScreenSize(screen);
    paging.ShowPage(0);
    engine.Frame(kDt);
    UiPointerRouter router(engine.scene);
    router.SetScreenSize(screen);
    UiNode node, view;
    ASSERT_TRUE(FindUiNode(items[7]->GetObject(), screen, node));
    ASSERT_TRUE(FindUiNode(paging.GetObject(), screen, view));
    const float page = view.screen.max.x - view.screen.min.x;
    // Between: in the strip's margin left of the first column.
    const Vec2 from{c.onStage ? (node.screen.min.x + node.screen.max.x) / 2 : view.screen.min.x + 3,
                    (node.screen.min.y + node.screen.max.y) / 2};
    router.PointerDown(3, from);
    for (int i = 1; i <= 10; ++i) router.PointerMove(3, from - Vec2{0.06f * page * i, 0});
    router.PointerUp(3, from - Vec2{0.6f * page, 0});
    engine.Frame(kDt);
    EXPECT_EQ(paging.CurrentPage(), 1);
    EXPECT_TRUE(ui->LevelPage->GetObject().IsActive()) << "the drag started a stage";
    EXPECT_TRUE(paging.Previous->IsActive());
  }
}

TEST_F(Screens, TheBoardTalliesTheKindsWithTheGiftBonusAndKeepsItsHighScore) {
  GameController* gc = GameController::Instance.Get();
  GameBoard* board = ui->Board;
  ASSERT_NE(board, nullptr);
  auto tally = [&](std::array<int, 4> counts, int gifts) {
    gc->Scores = counts;
    gc->Gifts = gifts;
    board->Open(*ui, gc->Battle());
    for (int i = 0; i < 60 * 20 && !board->Done(); ++i) engine.Frame(kDt);
    EXPECT_TRUE(board->Done());
    engine.clock.SetTimeScale(1);
  };
  tally({12, 10, 10, 15}, 0);
  EXPECT_EQ(board->PlayerScore, 12200);
  EXPECT_EQ(board->Total->text, "47");
  EXPECT_EQ(board->Tanks[3]->Score->text, "6000");
  EXPECT_EQ(engine.prefs.ReadInt("HiScore", 0), 12200);

  tally({1, 0, 0, 0}, 2);  // a row of 0 counts nothing; a lower total keeps the high score
  EXPECT_EQ(board->PlayerScore, 100 + 2 * 500);
  EXPECT_EQ(board->Tanks[1]->Tank->text, "0");
  EXPECT_EQ(board->Total->text, "1");
  EXPECT_EQ(engine.prefs.ReadInt("HiScore", 0), 12200);
  EXPECT_EQ(board->HiScore->text, "12200");
}

TEST(CanvasFollowDeviceTest, TheInitialRowsPickAndInterpolate) {
  Engine engine;
  Object& camera = engine.scene.CreateObject("Camera");
  auto& cam = camera.Add<Camera>();
  Object& root = engine.scene.CreateObject("Ui");
  auto& canvas = root.Add<UiCanvas>();
  auto& fit = root.Add<CanvasFollowDevice>();
  fit.Resolutions = {{1.333984375f, 4}, {1.7777778f, 3.6f}, {2.1662223f, 3.2f}};
  const struct {
    Vec2 screen;
    bool fitted;
    float weight, size;
  } cases[] = {
      {{1920, 1080}, true, 0, 3.6f},         // 16:9 exactly: the second row
      {{1080, 1920}, true, 0, 3.6f},         // the same ratio on its side
      {{800, 600}, false, 0, 0},             // 4:3 is just below the first row
      {{1970, 1000}, true, 0.495f, 3.402f},  // between the second and third rows
      {{2166.2223f, 1000}, false, 0, 0},     // at the last row: outside the table
  };
  for (const auto& c : cases) {
    canvas.fitHeight = -1;
    cam.orthographicSize = 9;
    engine.app.SetScreenSize(c.screen);
    fit.FixCamSizeFollowScreen();
    if (c.fitted) {
      EXPECT_NEAR(canvas.fitHeight, c.weight, 0.002f) << c.screen.x;
      EXPECT_NEAR(cam.orthographicSize, c.size, 0.002f) << c.screen.x;
    } else {
      EXPECT_EQ(canvas.fitHeight, -1) << c.screen.x;
      EXPECT_EQ(cam.orthographicSize, 9) << c.screen.x;
      EXPECT_EQ(fit.CurCamSize, 9);
    }
  }
}

// Every HUD element's box at one screen shape.
class HudBoxes : public UiVisitor {
 public:
  std::vector<std::pair<std::string, Aabb>> boxes;
  void Visit(const UiNode& node) override {
    if (!node.rect || node.object->Parent() == nullptr) return;
    const Object* top = node.object;
    while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
    const std::string canvas = top->Parent()->Name();
    if (canvas != "Hud" && canvas != "Controls") return;
    if (top->Name() == "TxtLevelRect") return;  // the stage title pops up over the field
    if (top != node.object) return;             // cells: their children stay inside them
    boxes.push_back({node.object->Name(), node.screen});
  }
};

bool Overlap(const Aabb& a, const Aabb& b) {
  return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
         b.min.y < a.max.y - 0.5f;
}

// What is drawn at a screen size: the world over the whole screen, and no quad of a page,
// a popup or the HUD reaching off it (a clipped quad counts only where its clip lets it show).
void ExpectDrawnInside(const Scene& scene, Vec2 screen, const char* at) {
  DrawCollector collector;
  UiDrawer ui;
  collector.SetScreenPass(&ui);
  RenderList list;
  collector.Collect(scene, screen, list);
  EXPECT_TRUE(list.viewport.min == Vec2{} && list.viewport.max == screen)
      << "the world leaves bands at " << at;
  int off = 0;
  for (const DrawItem& item : list.Items()) {
    const Aabb shown{
        {std::max(item.x, item.clip.min.x), std::max(item.y, item.clip.min.y)},
        {std::min(item.x + item.w, item.clip.max.x), std::min(item.y + item.h, item.clip.max.y)}};
    if (shown.min.x >= shown.max.x || shown.min.y >= shown.max.y) continue;
    const bool inside = shown.min.x >= -0.5f && shown.min.y >= -0.5f &&
                        shown.max.x <= screen.x + 0.5f && shown.max.y <= screen.y + 0.5f;
    if (!inside && off++ == 0) {
      ADD_FAILURE() << "a quad at " << item.x << "," << item.y << " size " << item.w << "x"
                    << item.h << " runs off the screen at " << at;
    }
  }
}

// Sizes from a small laptop's window to a 4K display, both ways up, with resizes between them
// during a battle, over the HUD, the pause popup, the score board with the popup of the
// battle's end beside or under it, and the level page.
TEST_F(Screens, EveryPageLaysOutWholeAtEverySizeAndShape) {
  const Vec2 sizes[] = {{480, 320},   {800, 600},   {1024, 768},  {1280, 720},
                        {1366, 768},  {1920, 1080}, {2560, 1080}, {2560, 1440},
                        {3440, 1440}, {3840, 2160}, {2160, 3840}, {1080, 1920}};
  const char* passes[] = {"battle", "pause", "board and popup", "level page"};
  ItemLevel* stage = engine.scene.FindComponent<ItemLevel>();
  stage->LevelClick();
  Run(1.2f);
  PopupPage& popups = *ui->PopupPage;
  for (int pass = 0; pass < 4; ++pass) {
    if (pass == 1) GameController::Instance->ButtonPauseClick(nullptr);
    if (pass == 2) {
      popups.OnButtonResumeClick();
      GameController::Instance->LevelComplete();
      for (int i = 0; i < 60 * 20 && !popups.Shown(); ++i) engine.Frame(kDt);
      ASSERT_EQ(popups.Shown(), popups.WinPopup);
      Run(0.5f);  // the popup's slide-in, on real time
    }
    if (pass == 3) popups.OnButtonSelectBattleClick();
    for (const Vec2 screen : sizes) {
      engine.app.SetScreenSize(screen);
      engine.Frame(kDt);
      char at[48];
      std::snprintf(at, sizeof at, "%dx%d (%s)", static_cast<int>(screen.x),
                    static_cast<int>(screen.y), passes[pass]);
      ExpectDrawnInside(engine.scene, screen, at);
      if (pass != 2) continue;
      UiNode board, popup;
      ASSERT_TRUE(FindUiNode(ui->Board->GetObject(), screen, board));
      ASSERT_TRUE(FindUiNode(*popups.ContainPopup, screen, popup));
      EXPECT_FALSE(Overlap(board.screen, popup.screen)) << "the popup over the board at " << at;
    }
  }
}

// What a player reads or presses on one page's canvas: buttons (their captions and pictures
// stay inside them) and the ink of text labels, each cut to its clip; hidden ones are left out.
class PageBoxes : public UiVisitor {
 public:
  PageBoxes(const Object& canvas, Vec2 screen) : canvas_(canvas), screen_(screen) {}
  std::vector<std::pair<std::string, Aabb>> boxes;
  // Captions whose ink runs out of their button, and text too wide for its box at its own
  // size (or at the floor, where its own size is below it): the drawer would have to shrink it.
  std::vector<std::string> spills;
  void Visit(const UiNode& node) override {
    const Object* root = node.object;
    const Object* button = nullptr;
    for (const Object* up = node.object->Parent(); up; up = up->Parent()) {
      if (!button && up->Get<UiButton>()) button = up;
      root = up;
    }
    if (root != &canvas_) return;
    if (button) {
      const UiText* caption = node.object->Get<UiText>();
      UiNode outer;
      if (caption && !caption->text.empty() && FindUiNode(*button, screen_, outer)) {
        CheckWidth(node, *caption);
        const Aabb ink = Ink(node, *caption);
        if (ink.min.x < outer.screen.min.x - 0.5f || ink.max.x > outer.screen.max.x + 0.5f ||
            ink.min.y < outer.screen.min.y - 0.5f || ink.max.y > outer.screen.max.y + 0.5f)
          spills.push_back("\"" + caption->text + "\" out of " + button->Name());
      }
      return;
    }
    if (node.object->Get<UiButton>()) {
      Add(node, node.screen);
    } else if (const UiText* text = node.object->Get<UiText>();
               text && !text->text.empty() && text->color.a > 0) {
      CheckWidth(node, *text);
      Add(node, Ink(node, *text), " \"" + text->text + "\"");
    }
  }

 private:
  static float OwnSize(const UiNode& node, const UiText& text) {
    return text.fontSize / PixelFont::kLineHeight * std::fabs(node.scale.y);
  }
  void CheckWidth(const UiNode& node, const UiText& text) {
    const float width = static_cast<float>(PixelFont::TextWidth(text.text)) *
                        std::max(OwnSize(node, text), kMinTextPixel);
    if (width > node.screen.max.x - node.screen.min.x + 0.5f)
      spills.push_back("\"" + text.text + "\" wider than its box");
  }
  // As the drawer lays the glyphs out.
  static Aabb Ink(const UiNode& node, const UiText& text) {
    const float px =
        TextPixelSize(text.text, OwnSize(node, text), node.screen.max.x - node.screen.min.x);
    const float w = static_cast<float>(PixelFont::TextWidth(text.text)) * px;
    const float h =
        static_cast<float>(PixelFont::LineCount(text.text) * PixelFont::kLineHeight) * px - px;
    const float boxW = node.screen.max.x - node.screen.min.x;
    float x = node.screen.min.x;
    if (text.align == TextAlign::Center) x += (boxW - w) * 0.5f;
    if (text.align == TextAlign::Right) x += boxW - w;
    const float y = (node.screen.min.y + node.screen.max.y - h) * 0.5f;
    return {{x, y}, {x + w, y + h}};
  }
  void Add(const UiNode& node, Aabb box, const std::string& says = {}) {
    box.min = {std::max(box.min.x, node.clip.min.x), std::max(box.min.y, node.clip.min.y)};
    box.max = {std::min(box.max.x, node.clip.max.x), std::min(box.max.y, node.clip.max.y)};
    if (box.min.x < box.max.x && box.min.y < box.max.y)
      boxes.push_back({node.object->Name() + says, box});
  }
  const Object& canvas_;
  Vec2 screen_;
};

// Ten battles of the widest values, each with its replay, and a full online board.
void FillRecordsWidest(RecordsPage& records) {
  for (const RecordsPage::Row& row : records.rows) {
    row.rank->text = "10";
    row.score->text = "9999900";
    row.stage->text = "100 CLEAR";
    row.date->text = "2026-12-25";
    row.difficulty->text = "NORMAL";
    row.watch->Activate();
  }
  records.none->GetObject().Deactivate();
  auto& online = *records.Leaderboard->Get<OnlineBoard>();
  online.Lines[0]->text = "ONLINE: NO LEADERBOARD ADDRESS GIVEN";
  for (std::size_t i = 1; i < online.Lines.size(); ++i)
    online.Lines[i]->text = std::to_string(i) + ". WWWWWWWWWWWWWWWW 9999900";
}

// The whole pixels a text draws at, as the drawer picks them.
float DrawnPixels(const UiText& text, Vec2 screen) {
  UiNode node;
  if (!FindUiNode(text.GetObject(), screen, node)) return 0;
  return TextPixelSize(text.text, text.fontSize / PixelFont::kLineHeight * std::fabs(node.scale.y),
                       node.screen.max.x - node.screen.min.x);
}

// Landscape and a phone or tablet held upright: every page drawn whole, its buttons and
// titles clear of one another.
TEST_F(Screens, EveryPageKeepsItsButtonsAndTitlesApartBothWaysUp) {
  std::vector<std::pair<Vec2, bool>> sizes;
  for (const Vec2 screen :
       {Vec2{1280, 720}, Vec2{480, 320}, Vec2{800, 600}, Vec2{1024, 768}, Vec2{1366, 768},
        Vec2{1920, 1080}, Vec2{2560, 1080}, Vec2{2560, 1440}, Vec2{3840, 2160}, Vec2{360, 800},
        Vec2{390, 844}, Vec2{768, 1024}, Vec2{1080, 2340}, Vec2{1080, 2400}, Vec2{1080, 1920},
        Vec2{480, 800}, Vec2{360, 640}}) {
    sizes.push_back({screen, false});
    sizes.push_back({screen, true});
  }
  Object& level = ui->LevelPage->GetObject();
  auto* build = &OwnStagePagesOf(engine.scene).build;
  auto* own = &OwnStagePagesOf(engine.scene).list;
  auto menu = [this](PageBase* page) {
    return std::function<Object&()>([this, page]() -> Object& {
      ui->OpenMenuPage(page);
      return page->GetObject();
    });
  };
  const auto closeMenu = [this] { ui->CloseMenuPage(); };
  const struct {
    const char* name;
    std::function<Object&()> open;
    std::function<void()> close;
  } pages[] = {
      {"level page",
       [&]() -> Object& {
         // Best scores of a stage cleared with every power-up, and its flag.
         std::vector<ItemLevel*> items;
         level.FindAllInChildren(items);
         for (ItemLevel* item : items) {
           item->TxtBest->text = "99900";
           item->ClearedMark->Activate();
         }
         return level;
       },
       [] {}},
      {"help", menu(ui->HowToPlay), closeMenu},
      {"settings", menu(ui->Settings), closeMenu},
      {"records",
       [&]() -> Object& {
         Object& page = menu(ui->Records)();
         FillRecordsWidest(*static_cast<RecordsPage*>(ui->Records));
         return page;
       },
       closeMenu},
      {"build page",
       [&]() -> Object& {
         build->Open(maps::OwnStage::Blank(), "", &level);
         return build->GetObject();
       },
       [&] { build->Close(); }},
      {"your stages",
       [&]() -> Object& {
         own->Open(&level);
         // A full page of the longest names and scores, one page of several.
         for (const OwnStagesPage::Entry& entry : own->Entries) {
           entry.Button->Activate();
           entry.Edit->Activate();
           entry.Name->text = std::string(maps::OwnStage::kMaxName, 'W');
           entry.Best->text = "9999900";
         }
         own->Previous->Activate();
         own->Next->Activate();
         own->PageText->text = "12 / 13";
         return own->GetObject();
       },
       [&] { own->Close(); }},
  };
  for (const auto& page : pages) {
    Object& canvas = page.open();
    // A window too small for the page shows a part: its start, then its far end.
    for (const auto& [screen, end] : sizes) {
      canvas.Get<UiCanvas>()->scroll = end ? Vec2{1e6f, 1e6f} : Vec2{};
      engine.app.SetScreenSize(screen);
      engine.Frame(kDt);
      char at[64];
      std::snprintf(at, sizeof at, "%dx%d%s (%s)", static_cast<int>(screen.x),
                    static_cast<int>(screen.y), end ? " scrolled" : "", page.name);
      ASSERT_TRUE(canvas.IsActive()) << at;
      ExpectDrawnInside(engine.scene, screen, at);
      // Held upright, a page may run on downwards but never sideways.
      if (const UiCanvas& shown = *canvas.Get<UiCanvas>(); screen.y > screen.x) {
        EXPECT_LE(shown.contentSize.x * CanvasScale(shown, screen), screen.x + 0.5f)
            << "scrolls sideways at " << at;
      }
      PageBoxes walk(canvas, screen);
      LayoutUi(engine.scene, screen, walk);
      ASSERT_GE(walk.boxes.size(), 3u) << at;
      for (const std::string& spill : walk.spills) ADD_FAILURE() << spill << " at " << at;
      for (std::size_t i = 0; i < walk.boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < walk.boxes.size(); ++j) {
          EXPECT_FALSE(Overlap(walk.boxes[i].second, walk.boxes[j].second))
              << walk.boxes[i].first << " over " << walk.boxes[j].first << " at " << at;
        }
      }
    }
    page.close();
    engine.Frame(kDt);
  }
}

// A row of the records reads at one size. In a landscape window of any width each column has
// room for its widest line at the size of the page's other labels; upright, where the columns
// stand closer, a line too wide for its box takes its whole row down with it.
TEST_F(Screens, ARecordsRowReadsAtOneTextSize) {
  ui->OpenMenuPage(ui->Records);
  auto& records = *static_cast<RecordsPage*>(ui->Records);
  FillRecordsWidest(records);
  const UiText* totals = nullptr;
  for (const auto& child : records.GetObject().Children())
    if (const UiText* text = child->Get<UiText>(); text && text->text == "TOTALS") totals = text;
  ASSERT_NE(totals, nullptr);
  std::vector<Vec2> sizes;
  for (float w = 640; w <= 1920; w += 20) {
    sizes.push_back({w, std::round(w * 9 / 16)});
    sizes.push_back({w, std::round(w * 3 / 4)});
  }
  for (const Vec2 upright : {Vec2{360, 640}, Vec2{390, 844}, Vec2{480, 800}, Vec2{768, 1024},
                             Vec2{1080, 1920}, Vec2{1080, 2400}, Vec2{1440, 2560}})
    sizes.push_back(upright);
  for (const Vec2 screen : sizes) {
    engine.app.SetScreenSize(screen);
    engine.Frame(kDt);
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    const float label = DrawnPixels(*totals, screen);
    for (const RecordsPage::Row& row : records.rows) {
      const float rank = DrawnPixels(*row.rank, screen);
      for (const UiText* cell : {row.score, row.stage, row.date, row.difficulty}) {
        ASSERT_EQ(DrawnPixels(*cell, screen), rank) << "\"" << cell->text << "\" stands apart";
      }
      if (screen.x > screen.y) {
        ASSERT_EQ(rank, label) << "the row is smaller than its labels";
      }
    }
  }
}

// Held upright, a phone or a narrow window gives the stages the height between the top bar
// and the foot: they take most of it, centred, in larger cells than a wide screen's.
TEST_F(Screens, OnATallScreenTheStagesTakeTheHeightBetweenTheTopBarAndTheFoot) {
  Object& level = ui->LevelPage->GetObject();
  Object& stages = *level.FindChild("Stages");
  const Vec2 sizes[] = {{1080, 2400}, {390, 844}, {1080, 1920}, {768, 1024}, {360, 640}};
  for (const Vec2 screen : sizes) {
    engine.app.SetScreenSize(screen);
    engine.Frame(kDt);
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    UiNode grid, bar, foot, cell;
    ASSERT_TRUE(FindUiNode(stages, screen, grid));
    ASSERT_TRUE(FindUiNode(*level.FindChild("ButtonBuild"), screen, bar));
    ASSERT_TRUE(FindUiNode(*level.FindChild("ButtonContinue"), screen, foot));
    ASSERT_TRUE(
        FindUiNode(*engine.scene.FindComponent<ItemLevel>()->GetObject().Parent()->Children()[0],
                   screen, cell));
    const float room = foot.screen.min.y - bar.screen.max.y;
    const float above = grid.screen.min.y - bar.screen.max.y;
    const float below = foot.screen.min.y - grid.screen.max.y;
    EXPECT_GE(grid.screen.max.y - grid.screen.min.y, 0.55f * room);
    EXPECT_NEAR(above, below, 0.05f * room) << "not centred";
    EXPECT_GT(above, 0);
    // Canvas units on the screen: the cells are drawn larger than the built size.
    EXPECT_GT((cell.screen.max.x - cell.screen.min.x) / cell.rect->size.x,
              1.2f * CanvasScale(*level.Get<UiCanvas>(), screen));
  }
}

// A window too small to draw a page's text at the floor shows part of it: keys bring every
// button into view, a finger on the background moves the page under it, and so does a wheel.
TEST_F(Screens, APageLargerThanTheWindowScrollsToTheFocusAndUnderAFinger) {
  const Vec2 screen{480, 320};
  engine.app.SetScreenSize(screen);
  ui->OpenMenuPage(ui->Settings);
  engine.Frame(kDt);
  Object& page = ui->Settings->GetObject();
  UiCanvas& canvas = *page.Get<UiCanvas>();
  const Aabb all{{0, 0}, screen};
  auto shown = [&](Object& o) {
    UiNode node;
    return FindUiNode(o, screen, node) && node.screen.min.x >= -0.5f &&
           node.screen.min.y >= -0.5f && node.screen.max.x <= all.max.x + 0.5f &&
           node.screen.max.y <= all.max.y + 0.5f;
  };
  std::vector<UiButton*> buttons;
  page.FindAllInChildren(buttons);
  int hidden = 0;
  for (UiButton* b : buttons) hidden += shown(b->GetObject()) ? 0 : 1;
  EXPECT_GT(hidden, 3) << "the page fits: this window shows nothing of the scroll";
  UiFocus& focus = *engine.scene.FindComponent<UiFocus>();
  for (UiButton* b : buttons) {
    focus.SetFocus(&b->GetObject());
    engine.Frame(kDt);
    EXPECT_TRUE(shown(b->GetObject())) << b->GetObject().Name() << " left out of view";
  }

  focus.SetFocus(page.FindChild("ButtonBack"));
  engine.Frame(kDt);
  ASSERT_EQ(canvas.scroll.y, 0);
  UiPointerRouter router(engine.scene);
  router.SetScreenSize(screen);
  UiNode label;
  ASSERT_TRUE(FindUiNode(*page.FindChild("Label"), screen, label));
  const Vec2 from = (label.screen.min + label.screen.max) * 0.5f;
  const float scale = CanvasScale(canvas, screen);
  router.PointerDown(1, from);
  router.PointerMove(1, from - Vec2{0, 30});
  router.PointerMove(1, from - Vec2{0, 60});
  router.PointerUp(1, from - Vec2{0, 60});
  engine.Frame(kDt);
  EXPECT_NEAR(canvas.scroll.y, 60 / scale, 0.5f) << "the page did not follow the finger";
  // A notch of the wheel away from the user, over a label, scrolls back up.
  router.Wheel(from, {0, 1});
  EXPECT_NEAR(canvas.scroll.y, 60 / scale - CanvasFitInside::kWheelStep, 0.5f);

  // Opened again, the page starts at its start; shrunk, it keeps the focus in view.
  ui->CloseMenuPage();
  engine.Frame(kDt);
  ui->OpenMenuPage(ui->Settings);
  engine.Frame(kDt);
  EXPECT_EQ(canvas.scroll, Vec2{});
  // The page's far corner.
  Object* far = nullptr;
  float reach = 0;
  for (UiButton* b : buttons) {
    UiNode node;
    if (FindUiNode(b->GetObject(), screen, node) && node.screen.max.x + node.screen.max.y > reach) {
      reach = node.screen.max.x + node.screen.max.y;
      far = &b->GetObject();
    }
  }
  ASSERT_NE(far, nullptr);
  Object& last = *far;
  focus.SetFocus(&last);
  engine.Frame(kDt);
  canvas.scroll = {};  // dragged away from it
  engine.Frame(kDt);
  const Vec2 narrower = screen - Vec2{20, 0};
  engine.app.SetScreenSize(narrower);
  engine.Frame(kDt);
  UiNode node;
  ASSERT_TRUE(FindUiNode(last, narrower, node));
  EXPECT_TRUE(node.screen.min.x >= 0 && node.screen.min.y >= 0 && node.screen.max.x <= narrower.x &&
              node.screen.max.y <= narrower.y)
      << last.Name() << " left out of view after a resize";
  ui->CloseMenuPage();
}

TEST_F(Screens, TheHudStaysBesideTheFieldAtEveryShapeBothWaysUp) {
  ItemLevel* stage = engine.scene.FindComponent<ItemLevel>();
  stage->LevelClick();
  Run(1.2f);
  const float ratios[] = {1.0f,       1.1f,      5.0f / 4, 4.0f / 3, 1.5f,
                          16.0f / 10, 16.0f / 9, 2.0f,     2.1f,     21.0f / 9};
  const float shorts[] = {320, 480, 600, 720, 1080, 1440, 2160};
  HudLayout* hud = engine.scene.FindComponent<HudLayout>();
  for (float ratio : ratios) {
    for (float shortSide : shorts) {
      for (bool wide : {true, false}) {
        const float longSide = std::round(shortSide * ratio);
        if (longSide > 3840) continue;  // beyond a 4K display
        const Vec2 screen = wide ? Vec2{longSide, shortSide} : Vec2{shortSide, longSide};
        engine.app.SetScreenSize(screen);
        engine.Frame(kDt);
        const Aabb field = hud->FieldOnScreen(screen);
        EXPECT_GE(field.min.x, -0.5f);
        EXPECT_GE(field.min.y, -0.5f);
        EXPECT_LE(field.max.x, screen.x + 0.5f);
        EXPECT_LE(field.max.y, screen.y + 0.5f);
        HudBoxes walk;
        LayoutUi(engine.scene, screen, walk);
        ASSERT_GE(walk.boxes.size(), 8u);
        char at[32];
        std::snprintf(at, sizeof at, "%dx%d", static_cast<int>(screen.x),
                      static_cast<int>(screen.y));
        for (std::size_t i = 0; i < walk.boxes.size(); ++i) {
          const auto& [name, box] = walk.boxes[i];
          // A window of any shape keeps the buttons big enough to hit.
          if (name == "ButtonPause") {
            EXPECT_GE(box.max.y - box.min.y, shortSide / 24) << "a tiny pause button at " << at;
          }
          EXPECT_FALSE(Overlap(box, field)) << name << " over the field at " << at;
          EXPECT_TRUE(box.min.x >= -0.5f && box.min.y >= -0.5f && box.max.x <= screen.x + 0.5f &&
                      box.max.y <= screen.y + 0.5f)
              << name << " off the screen at " << at;
          for (std::size_t j = i + 1; j < walk.boxes.size(); ++j) {
            EXPECT_FALSE(Overlap(box, walk.boxes[j].second))
                << name << " over " << walk.boxes[j].first << " at " << at;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace bf
