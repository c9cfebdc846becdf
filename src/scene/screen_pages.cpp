/*
 * Builds the screen objects of the level page, the score board and the focus frame, and hands them
 * to the UI manager. Each builder creates a canvas, hangs widgets under it at positions from the
 * layout constants, and stores pointers to those the page components must change later. The level
 * page is assembled in steps that depend on each other: the last one finds the stage view,
 * CONTINUE and the cleared count by name, so they must exist by then. The board panel, the notice
 * and the focus frame start inactive.
 */
#include "scene/screen_pages.h"

#include <string>

#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"
#include "scene/battle_layout.h"
#include "scene/menu_layout.h"
#include "scene/menu_pages.h"
#include "scene/screen_layout.h"
#include "scene/stage_thumbnails.h"
#include "scene/ui_builders.h"
#include "ui/canvas_fit_inside.h"
#include "ui/game_board.h"
#include "ui/horizontal_scroll.h"
#include "ui/item_level.h"
#include "ui/level_page.h"
#include "ui/orientation_placement.h"
#include "ui/own_stages_page.h"
#include "ui/popup_page.h"
#include "ui/setting_level.h"
#include "ui/stage_grid.h"
#include "ui/state_menu.h"
#include "ui/tank_score_infor.h"
#include "ui/ui_focus.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

namespace L = screens;

using build::Button;
using build::Picture;
using build::Stretched;
using build::Text;

Sprite Find(std::string_view name) {
  return build::FindSprite(name);
}

UiRect& Place(Object& o, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  return PlaceUi(o, anchor, position, size, pivot);
}

// `stage` serves only to choose the thumbnail; the item is not told its number here, and both its
// labels start empty. The item keeps pointers to the labels and the mark, which are children of
// the button.
Object& StageButton(Scene& scene, Object& page, int stage, Vec2 position) {
  Object& button =
      Button(scene, "Stage", page, {0.5f, 0.5f}, position, L::kStageButtonSize, "LevelButton");
  button.Get<UiButton>()->pressedSprite = Find("LevelButton-Pressed");
  auto& item = button.Add<ItemLevel>();
  // A stage without a thumbnail sprite gets no "Thumb" child at all, so code that looks for one
  // must expect null.
  if (Sprite thumb = Find(ThumbnailSpriteName(stage))) {
    Picture(scene, "Thumb", button, {0.5f, 0.5f}, L::kThumbPos, L::kThumbSize, thumb, false);
  }
  item.TxtLevel = &Text(scene, "TxtLevel", button, {0.5f, 0.5f}, L::kStageLabelPos,
                        {90, L::kStageFontSize}, "", L::kTextColor, L::kStageFontSize);
  item.TxtBest = &Text(scene, "TxtBest", button, {0.5f, 0.5f}, L::kBestPos, {90, L::kBestFontSize},
                       "", L::kBestColor, L::kBestFontSize);
  Object& mark = Picture(scene, "Cleared", button, {0.5f, 0.5f}, L::kClearedPos, L::kClearedSize,
                         Find("Icon-StageFlag"), false);
  mark.Deactivate();
  item.ClearedMark = &mark;
  return button;
}

// Builds a strip of pages inside a fixed view. `stage` runs on across pages, row by row, so the
// order in which buttons are created is the stage order.
void BuildStages(Scene& scene, Object& canvas) {
  Object& view = scene.CreateObject("Stages", &canvas);
  Place(view, {0.5f, 0.5f}, L::kScrollPos, L::kScrollSize);
  view.Add<UiImage>().color = {1, 1, 1, 0.04f};
  constexpr int perPage = L::kColumns * L::kRows;
  // Rounds up, so a partly filled last page still counts: 100 stages at 20 a page give (100 + 19)
  // / 20 = 5 pages, and 101 would give 6.
  constexpr int pages = (L::kStages + perPage - 1) / perPage;
  Object& content = scene.CreateObject("Content", &view);
  // Anchor and pivot are both at the left middle, so the content starts flush with the view's left
  // edge and page p begins at 1000 * p; five pages make it 5000 wide.
  Place(content, {0, 0.5f}, {0, 0}, {L::kScrollSize.x * pages, L::kScrollSize.y}, {0, 0.5f});
  int stage = 1;
  for (int p = 0; p < pages; ++p) {
    Object& page = scene.CreateObject("Page" + std::to_string(p + 1), &content);
    Place(page, {0, 0.5f}, {L::kScrollSize.x * static_cast<float>(p), 0}, L::kScrollSize,
          {0, 0.5f});
    for (int r = 0; r < L::kRows; ++r) {
      // The stage test ends the last page early when the count does not fill it; the rows left
      // over then add nothing.
      for (int c = 0; c < L::kColumns && stage <= L::kStages; ++c, ++stage) {
        // Centres the grid on the page, with y pointing up. With 5 columns and 4 rows, the first
        // button is at (-2 * 196, 1.5 * 128) = (-392, 192) and the last at (392, -192).
        const Vec2 at{(static_cast<float>(c) - (L::kColumns - 1) / 2.0f) * L::kStageButtonStep.x,
                      ((L::kRows - 1) / 2.0f - static_cast<float>(r)) * L::kStageButtonStep.y};
        StageButton(scene, page, stage, at);
      }
    }
  }
  auto& scroll = view.Add<UiScrollView>();
  scroll.content = &content;
  view.Add<SettingLevel>();
  auto& paging = view.Add<HorizontalScroll>();
  // The arrows are children of the canvas, not of the view, so they stay put while the content
  // scrolls. At x = 580 and 80 wide they begin at 540, clear of the view's edge at 500.
  paging.Previous =
      &Button(scene, "Previous", canvas, {0.5f, 0.5f}, {-L::kPageButtonX, L::kScrollPos.y},
              L::kPageButtonSize, "Button-PagePrevious");
  paging.Next = &Button(scene, "Next", canvas, {0.5f, 0.5f}, {L::kPageButtonX, L::kScrollPos.y},
                        L::kPageButtonSize, "Button-PageNext");
}

// The stages, their arrows and the foot move together with the screen's shape.
void LayOutStages(Object& canvas) {
  // Without the view or its paging component there is nothing to arrange, and the canvas gets no
  // grid component.
  Object* view = canvas.FindChild("Stages");
  auto* paging = view ? view->Get<HorizontalScroll>() : nullptr;
  if (!paging) return;
  auto& grid = canvas.Add<StageGrid>();
  grid.View = view;
  grid.Previous = paging->Previous;
  grid.Next = paging->Next;
  // Found by name among the children that BuildMenuPages adds, so this must run after it, and
  // renaming either object there breaks the link.
  grid.Continue = canvas.FindChild("ButtonContinue");
  grid.Cleared = canvas.FindChild("TxtCleared");
  grid.step = L::kStageButtonStep;
  // The margin the view keeps around the grid: 1000 - 5 * 196 = 20 across and 520 - 4 * 128 = 8
  // down.
  grid.pad =
      L::kScrollSize - Vec2{L::kColumns * L::kStageButtonStep.x, L::kRows * L::kStageButtonStep.y};
  // The wide values repeat the constants BuildStages placed the view and arrows with; change both
  // together, or the built and the arranged layouts differ.
  grid.wideColumns = L::kColumns;
  grid.wideViewPos = L::kScrollPos;
  grid.widePrevious = {-L::kPageButtonX, L::kScrollPos.y};
  grid.wideNext = {L::kPageButtonX, L::kScrollPos.y};
  grid.wideContinue = menus::kContinuePos;
  grid.wideCleared = menus::kClearedPos;
  grid.tallColumns.assign(std::begin(L::kTallColumns), std::end(L::kTallColumns));
  grid.tallTop = L::kTallGridTop;
  grid.tallBottom = L::kTallGridBottom;
  grid.tallSide = L::kTallGridSide;
  grid.tallMaxScale = L::kTallGridMaxScale;
  grid.tallFootY = L::kTallFootY;
  grid.tallClearedY = L::kTallClearedY;
  grid.tallArrowX = L::kTallArrowX;
}

// The menu rect fills the whole canvas, so its buttons, anchored at the top right corner, take
// negative offsets that lead left and down into the screen.
void BuildMenu(Scene& scene, Object& canvas) {
  Object& menu = scene.CreateObject("Menu", &canvas);
  auto& stretch = menu.Add<UiRect>();
  stretch.anchorMin = {0, 0};
  stretch.anchorMax = {1, 1};
  stretch.size = {0, 0};
  auto& state = menu.Add<StateMenu>();
  state.ImgSoundOn = Find("Sound-On");
  state.ImgSoundOff = Find("Sound-Off");
  Object& sound =
      Button(scene, "ButtonSound", menu, {1, 1}, L::kMenuSoundPos, L::kMenuButtonSize, "Sound-On");
  state.ImgSound = sound.Get<UiImage>();
  // The button is built at its wide position; this component holds that position and the tall one,
  // so a change to the wide constant reaches both uses.
  auto& soundAt = sound.Add<OrientationPlacement>();
  soundAt.wide = L::kMenuSoundPos;
  soundAt.tall = L::kTallMenuSoundPos;
  // Captures the component by reference; the button is a child of the menu object that owns it, so
  // the two belong to one subtree.
  sound.Get<UiButton>()->onClick = [&state] { state.OnButtonSoundClick(); };
  Object& rate =
      Button(scene, "ButtonRate", menu, {1, 1}, L::kMenuRatePos, L::kMenuButtonSize, "Button");
  Text(scene, "Caption", rate, {0.5f, 0.5f}, {0, 0}, L::kMenuButtonSize, "RATE", L::kTextColor, 18);
  rate.Get<UiButton>()->onClick = [&state] { state.OnButtonRateClick(); };
  auto& rateAt = rate.Add<OrientationPlacement>();
  rateAt.wide = L::kMenuRatePos;
  rateAt.tall = L::kTallMenuRatePos;
  // Where no store sells the game (the browser), there is nothing to rate.
  if (!GetApp().HasStorePage()) rate.Deactivate();
}

}  // namespace

// `ui.LevelPage` is set before the helpers run, since BuildMenuPages receives `ui`. LayOutStages
// comes last because it looks up what BuildStages and BuildMenuPages created.
void BuildLevelPage(Scene& scene, UiManager& ui) {
  Object& canvas = scene.CreateObject("LevelPage");
  canvas.Add<UiCanvas>().layer = L::kLevelCanvasOrder;
  canvas.Add<CanvasFitInside>().tallReference = L::kTallReference;
  ui.LevelPage = &canvas.Add<LevelPage>();
  ui.LevelPage->StagesPerPage = L::kColumns * L::kRows;
  Object& background = Stretched(scene, "Background", canvas);
  background.Add<UiImage>().color = L::kLevelBackground;
  Text(scene, "Title", canvas, {0.5f, 1}, L::kTitlePos, {800, L::kTitleFontSize}, "SELECT STAGE",
       L::kTitleColor, L::kTitleFontSize);
  BuildStages(scene, canvas);
  BuildMenu(scene, canvas);
  Object& notice =
      Picture(scene, "Notice", canvas, {0.5f, 0.5f}, L::kNoticePos, L::kNoticeSize, nullptr, false);
  notice.Get<UiImage>()->color = L::kNoticePlate;
  // The page holds the text, but it is the plate, its parent, that is inactive; showing a notice
  // takes activating the plate as well as setting the words.
  ui.LevelPage->Notice = &Text(scene, "Text", notice, {0.5f, 0.5f}, {0, 0}, L::kNoticeSize, "",
                               L::kNoticeColor, L::kNoticeFontSize);
  notice.Deactivate();
  BuildMenuPages(scene, ui, canvas);
  LayOutStages(canvas);
}

// Only the panel is deactivated at the end; its canvas stays active. `ui.Board` therefore points
// to a component on an inactive object until the panel is shown.
void BuildBoard(Scene& scene, UiManager& ui) {
  Object& canvas = scene.CreateObject("Board");
  canvas.Add<UiCanvas>().layer = L::kBoardCanvasOrder;
  canvas.Add<CanvasFitInside>().tallReference = L::kBoardTallReference;
  Object& panel = Picture(scene, "GameBoard", canvas, {0.5f, 0.5f}, {0, 0}, L::kBoardSize, nullptr);
  panel.Get<UiImage>()->color = L::kBoardColor;
  auto& board = panel.Add<GameBoard>();
  // The board gets the popup's size and the gap so it can leave room for one beside or under it.
  board.PopupRoom = layout::kPopupSize;
  board.PopupGap = L::kBoardPopupGap;
  const float f = L::kBoardFontSize;
  Text(scene, "HiCaption", panel, {0.5f, 0.5f}, L::kBoardHiCaptionPos, L::kBoardLabelSize,
       "HI-SCORE", L::kTitleColor, f);
  board.HiScore = &Text(scene, "HiScore", panel, {0.5f, 0.5f}, L::kBoardHiScorePos,
                        L::kBoardLabelSize, "0", L::kTextColor, f);
  board.State = &Text(scene, "State", panel, {0.5f, 0.5f}, L::kBoardStatePos, {L::kBoardSize.x, f},
                      "", L::kTextColor, f);
  // Shares the line of the state text: centred at 210 and 180 wide, it ends at 300, just inside
  // the panel's half width of 310.
  board.Level = &Text(scene, "Level", panel, {0.5f, 0.5f}, L::kBoardLevelPos, L::kBoardLevelSize,
                      "", L::kBestColor, f * 0.7f, TextAlign::Right);
  // Both banners occupy the same spot with fixed words, and the board keeps their objects rather
  // than their texts, so they are switched on and off; shown together they would overlap.
  board.Win = &Text(scene, "Win", panel, {0.5f, 0.5f}, L::kBoardBannerPos, {L::kBoardSize.x, 36},
                    "STAGE CLEAR", L::kTitleColor, 36)
                   .GetObject();
  board.GameOver = &Text(scene, "GameOver", panel, {0.5f, 0.5f}, L::kBoardBannerPos,
                         {L::kBoardSize.x, 36}, "GAME OVER", {1, 0.3f, 0.25f, 1}, 36)
                        .GetObject();
  for (int row = 0; row < 4; ++row) {
    Object& o = scene.CreateObject("Row" + std::to_string(row + 1), &panel);
    // Rows go downwards from the top one: y = 70, 8, -54, -116, which leaves the totals at -200
    // clear below the last.
    const float y = L::kBoardRowTop - L::kBoardRowStep * static_cast<float>(row);
    Place(o, {0.5f, 0.5f}, {0, y}, {L::kBoardSize.x, L::kBoardRowStep});
    auto& infor = o.Add<TankScoreInfor>();
    infor.Score = &Text(scene, "Score", o, {0.5f, 0.5f}, {L::kBoardScoreX, 0}, L::kBoardLabelSize,
                        "0", L::kTextColor, f, TextAlign::Right);
    infor.Tank = &Text(scene, "Tank", o, {0.5f, 0.5f}, {L::kBoardCountX, 0},
                       {100, L::kBoardLabelSize.y}, "0", L::kTextColor, f, TextAlign::Right);
    Picture(scene, "Icon", o, {0.5f, 0.5f}, {L::kBoardIconX, 0}, L::kBoardIconSize,
            Find("Enemy" + std::to_string(row + 1)), false);
    // Position in the list matches the icon: Tanks[0] is the row with "Enemy1", Tanks[3] the one
    // with "Enemy4".
    board.Tanks.push_back(&infor);
  }
  // The totals reuse the x positions, widths and right alignment of the rows' columns, so the
  // digits line up under them.
  board.PScore = &Text(scene, "PScore", panel, {0.5f, 0.5f}, L::kBoardPScorePos, L::kBoardLabelSize,
                       "0", L::kTitleColor, f, TextAlign::Right);
  board.Total = &Text(scene, "Total", panel, {0.5f, 0.5f}, L::kBoardTotalPos,
                      {100, L::kBoardLabelSize.y}, "", L::kTitleColor, f, TextAlign::Right);
  panel.Deactivate();
  ui.Board = &board;
}

// The focus component sits on the UI manager's own object, and its `root` callback reads the
// manager's pointers at each call, so pages assigned after this runs are still found.
void BuildFocus(Scene& scene, UiManager& ui) {
  auto& focus = ui.GetObject().Add<UiFocus>();
  // The frame lives under whichever button has the focus; it starts on the focus canvas.
  Object& holder = scene.CreateObject("FocusCanvas");
  holder.Add<UiCanvas>().layer = L::kLevelCanvasOrder + 1;
  Object& frame = Stretched(scene, "FocusFrame", holder);
  // On a stretched rect the size is added to the parent's: 12 more each way puts the frame 6 units
  // outside the button on every side.
  frame.Get<UiRect>()->size = {2 * L::kFocusOut, 2 * L::kFocusOut};
  const struct {
    Vec2 min, max, size, pos;
  } bars[] = {
      {{0, 1}, {1, 1}, {0, L::kFocusBar}, {0, -L::kFocusBar / 2}},
      {{0, 0}, {1, 0}, {0, L::kFocusBar}, {0, L::kFocusBar / 2}},
      {{0, 0}, {0, 1}, {L::kFocusBar, 0}, {L::kFocusBar / 2, 0}},
      {{1, 0}, {1, 1}, {L::kFocusBar, 0}, {-L::kFocusBar / 2, 0}},
  };
  // Each bar stretches along one edge of the frame and is shifted inwards by half its thickness.
  // The top one is 5 high and moved down 2.5, so it covers 1 to 6 units outside the button.
  for (const auto& b : bars) {
    Object& bar = scene.CreateObject("Bar", &frame);
    auto& rect = bar.Add<UiRect>();
    rect.anchorMin = b.min;
    rect.anchorMax = b.max;
    rect.size = b.size;
    rect.offset = b.pos;
    auto& image = bar.Add<UiImage>();
    image.color = L::kFocusColor;
    // The frame overlies the focused button's surroundings, so its bars must not take pointer hits
    // meant for what lies beneath.
    image.raycastTarget = false;
  }
  frame.Deactivate();
  focus.frame = &frame;
  // Picks the subtree in which focus may move, first match wins: a shown popup, then an open menu
  // page, the level page, and the player's own stages. The order matters because a menu page lies
  // over the level page, which may still be active. Null means that no screen here takes the
  // focus.
  focus.root = [&ui]() -> Object* {
    if (ui.PopupPage) {
      if (Object* shown = ui.PopupPage->Shown()) return shown;
    }
    if (PageBase* page = ui.MenuPage()) return &page->GetObject();
    if (ui.LevelPage && ui.LevelPage->GetObject().IsActive()) return &ui.LevelPage->GetObject();
    // The construction page steers its cursor itself; YOUR STAGES is a menu.
    if (OwnStagesPage* own = OwnStagesPage::Instance.Get(); own && own->GetObject().IsActive())
      return &own->GetObject();
    return nullptr;
  };
}

}  // namespace bf
