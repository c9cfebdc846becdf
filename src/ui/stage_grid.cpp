/*
 * Fits the stage buttons to the screen every frame. OnUpdate picks a column count and a scale from
 * the canvas size, has PlaceButtons rearrange the pages only when the column count changed, then
 * sets the view's size and scale and moves the controls around it.
 */
#include "ui/stage_grid.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_view.h"
#include "ui/horizontal_scroll.h"

namespace bf {
namespace {

void Put(Object* o, Vec2 at) {
  if (UiRect* rect = o ? o->Get<UiRect>() : nullptr) rect->offset = at;
}

int Rows(int stages, int columns) {
  // Rounds up so a part-filled row counts: 18 stages in 4 columns give 21 / 4 = 5. The column
  // count must be above zero.
  return (stages + columns - 1) / columns;
}

}  // namespace

void StageGrid::PlaceButtons(int columns, Vec2 grid) {
  auto* scroll = View ? View->Get<UiScrollView>() : nullptr;
  Object* content = scroll ? scroll->content : nullptr;
  UiRect* strip = content ? content->Get<UiRect>() : nullptr;
  if (!strip || columns <= 0) return;
  // Pages a view apart, so a drag of half the view turns one whichever the arrangement.
  const auto& pages = content->Children();
  strip->size = {grid.x * static_cast<float>(pages.size()), grid.y};
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (UiRect* rect = pages[p]->Get<UiRect>()) {
      rect->offset.x = grid.x * static_cast<float>(p);
      rect->size = grid;
    }
    const auto& buttons = pages[p]->Children();
    const int rows = Rows(static_cast<int>(buttons.size()), columns);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const int r = static_cast<int>(i) / columns, c = static_cast<int>(i) % columns;
      // Centres the grid on its page, first row on top: with 5 columns and a step of 196, x runs
      // from -392 to 392. A part-filled last row still starts at the left.
      Put(buttons[i], {(static_cast<float>(c) - (columns - 1) / 2.0f) * step.x,
                       ((rows - 1) / 2.0f - static_cast<float>(r)) * step.y});
    }
  }
  // The page width may have changed with the grid, so the paging has to measure it again.
  if (auto* paging = View->Get<HorizontalScroll>()) paging->Remeasure();
}

void StageGrid::OnUpdate() {
  const UiCanvas* canvas = GetObject().Get<UiCanvas>();
  UiRect* view = View ? View->Get<UiRect>() : nullptr;
  auto* scroll = View ? View->Get<UiScrollView>() : nullptr;
  Object* content = scroll ? scroll->content : nullptr;
  const Vec2 screen = GetApp().ScreenSize();
  if (!canvas || !view || !content || content->Children().empty() || screen.x <= 0) return;
  const int perPage = static_cast<int>(content->Children().front()->Children().size());
  int columns = wideColumns;
  float scale = 1;
  const float units = CanvasScale(*canvas, screen);
  const Vec2 canvasSize = screen / units;
  const bool tall = screen.y > screen.x;
  if (tall) {
    const Vec2 room{canvasSize.x - 2 * tallSide, canvasSize.y - tallTop - tallBottom};
    scale = 0;
    for (int c : tallColumns) {
      const Vec2 grid{c * step.x + pad.x, Rows(perPage, c) * step.y + pad.y};
      // The tightest limit wins. On a 1080 x 1920 canvas with 20 stages a page and the default
      // sizes, the room is 1040 x 1390: 4 columns need 804 x 648 and reach 1.29, 2 columns need
      // 412 x 1288 and reach only 1.08, so 4 is kept.
      const float s = std::min({room.x / grid.x, room.y / grid.y, tallMaxScale});
      if (s > scale) {
        scale = s;
        columns = c;
      }
    }
    // With no room left no arrangement beats 0, so the wide column count stays and the scale is
    // held just above zero.
    scale = std::max(scale, 0.01f);
  }
  const Vec2 grid{columns * step.x + pad.x, Rows(perPage, columns) * step.y + pad.y};
  if (columns != columns_) PlaceButtons(columns, grid);
  columns_ = columns;
  scale_ = scale;
  view->size = grid;
  if (View->LocalScale().x != scale) View->SetLocalScale({scale, scale, 1});
  if (!tall) {
    view->offset = wideViewPos;
    Put(Previous, widePrevious);
    Put(Next, wideNext);
    Put(Continue, wideContinue);
    Put(Cleared, wideCleared);
    return;
  }
  const float top = canvasSize.y / 2 - tallTop, bottom = -canvasSize.y / 2 + tallBottom;
  // The two reserves differ, so the middle is not the canvas centre: at height 1920 it is (710 -
  // 680) / 2 = 15.
  view->offset = {0, (top + bottom) / 2};
  const float foot = -canvasSize.y / 2 + tallFootY;
  Put(Previous, {-tallArrowX, foot});
  Put(Next, {tallArrowX, foot});
  Put(Continue, {0, foot});
  Put(Cleared, {0, -canvasSize.y / 2 + tallClearedY});
}

}  // namespace bf
