/*
 * Fits the HUD cells into the free strips beside the field. OnUpdate compares the screen size and
 * the camera's size with those of the last layout and calls Relayout when either differs. Relayout
 * projects the field to pixels, derives the two strips, and goes over the cells twice for each:
 * once to measure them and find a common scale, once to place them. A change to the cells, the gap
 * or the camera's position alone does not trigger it, so Relayout must then be called directly.
 */
#include "ui/hud_layout.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/world_view.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace bf {

namespace {

// Finds the nearest canvas, starting with the object itself; a cell under none is left out of the
// layout, as its pixel scale is unknown.
const UiCanvas* CanvasOf(const Object& o) {
  for (const Object* p = &o; p; p = p->Parent()) {
    if (const UiCanvas* c = p->Get<UiCanvas>()) return c;
  }
  return nullptr;
}

}  // namespace

Aabb HudLayout::FieldOnScreen(Vec2 screen) const {
  const Vec2 at = camera ? camera->GetObject().Position().xy() : Vec2{};
  const WorldView view = WorldView::Compute(camera, at, screen);
  const Vec2 a = view.ToScreen({-fieldHalf, fieldHalf});
  const Vec2 b = view.ToScreen({fieldHalf, -fieldHalf});
  // Taking the minimum and maximum of the two corners gives a proper box whichever way the
  // screen's y axis runs.
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

void HudLayout::OnUpdate() {
  const Vec2 screen = GetApp().ScreenSize();
  const float size = camera ? camera->orthographicSize : 0;
  if (screen != laidFor_ || size != laidCamera_) Relayout();
}

void HudLayout::Relayout() {
  const Vec2 screen = GetApp().ScreenSize();
  // Recorded before the early return, so a screen of no size is tried once and not on every frame.
  laidFor_ = screen;
  laidCamera_ = camera ? camera->orthographicSize : 0;
  if (screen.x <= 0 || screen.y <= 0) return;
  const bool wide = screen.x >= screen.y;
  const Aabb field = FieldOnScreen(screen);
  // The strips in screen pixels (y down), and which axis the cells run along.
  const Aabb strips[2] = {
      wide ? Aabb{{0, 0}, {std::max(field.min.x, 0.0f), screen.y}}
           : Aabb{{0, 0}, {screen.x, std::max(field.min.y, 0.0f)}},
      wide ? Aabb{{std::min(field.max.x, screen.x), 0}, screen}
           : Aabb{{0, std::min(field.max.y, screen.y)}, screen},
  };
  for (int s = 0; s < 2; ++s) {
    const Aabb& strip = strips[s];
    const float alongPx = wide ? strip.max.y - strip.min.y : strip.max.x - strip.min.x;
    const float acrossPx = wide ? strip.max.x - strip.min.x : strip.max.y - strip.min.y;
    // Sizes in pixels at full scale.
    float along = gap, across = 0;
    int count = 0;
    for (const Cell& cell : cells) {
      if (!cell.object || (wide ? cell.wideStrip : cell.tallStrip) != s) continue;
      const UiRect* rect = cell.object->Get<UiRect>();
      const UiCanvas* canvas = CanvasOf(*cell.object);
      if (!rect || !canvas) continue;
      const float px = CanvasScale(*canvas, screen);
      along += (wide ? rect->size.y : rect->size.x) * px + gap * px;
      across = std::max(across, (wide ? rect->size.x : rect->size.y) * px + 2 * gap * px);
      ++count;
    }
    if (count == 0) continue;
    // One scale for the strip, set by the tightest limit. With a gap of 16, one pixel per unit and
    // two 100 by 100 cells, along is 248 and across is 132; a strip 900 long and 66 wide gives
    // min(1.5, 3.63, 0.5) = 0.5. A strip of no width gives 0.
    const float k = std::min({maxGrow, alongPx / along, acrossPx / std::max(across, 1.0f)});
    float head = wide ? strip.min.y : strip.min.x;
    float tail = wide ? strip.max.y : strip.max.x;
    // The tests that skip a cell must match those of the measuring pass, or cells would be placed
    // that the scale did not allow for.
    for (const Cell& cell : cells) {
      if (!cell.object || (wide ? cell.wideStrip : cell.tallStrip) != s) continue;
      UiRect* rect = cell.object->Get<UiRect>();
      const UiCanvas* canvas = CanvasOf(*cell.object);
      if (!rect || !canvas) continue;
      const float px = CanvasScale(*canvas, screen);
      const float g = gap * px * k;
      const float len = (wide ? rect->size.y : rect->size.x) * px * k;
      float at;
      // Two cursors close in from the ends. In a strip from 0 to 900 with a scaled gap of 16 and
      // cells 100 long, the first cell from the start is centred at 66 and the first from the end
      // at 834.
      if (wide ? cell.atEnd : cell.tallAtEnd) {
        tail -= g + len;
        at = tail + len / 2;
      } else {
        head += g;
        at = head + len / 2;
        head += len;
      }
      const float mid = wide ? (strip.min.x + strip.max.x) / 2 : (strip.min.y + strip.max.y) / 2;
      const Vec2 centre = wide ? Vec2{mid, at} : Vec2{at, mid};
      rect->anchorMin = rect->anchorMax = {0, 0};
      rect->pivot = {0.5f, 0.5f};
      // Converts pixels with y down into canvas units with y up from the bottom left: on a screen
      // 1000 high at 2 pixels per unit, a centre at y 300 becomes 350.
      rect->offset = {centre.x / px, (screen.y - centre.y) / px};
      // The scale changes while the rect's size stays as it was, so the next layout measures full
      // sizes again and shrinking does not build up.
      cell.object->SetLocalScale({k, k, 1});
    }
  }
}

}  // namespace bf
