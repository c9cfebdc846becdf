/*
 * Each update measures every row twice over: the first pass finds the smallest pixel size that one
 * of its lines needs, the second gives that size to the cells that would draw larger. Sizes are
 * always worked out from the fontSize stored by AddRow, not from the text's current one, so a
 * shrunken row grows back when there is room.
 */
#include "ui/even_text_rows.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/render/pixel_font.h"
#include "platform/render/text_layout.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "ui/orientation_placement.h"

namespace bf {

void EvenTextRows::AddRow(const std::vector<UiText*>& texts) {
  std::vector<Cell>& row = rows_.emplace_back();
  for (UiText* text : texts)
    if (text) row.push_back({text, text->fontSize});
}

void EvenTextRows::OnUpdate() {
  const UiCanvas* canvas = GetObject().Get<UiCanvas>();
  const Vec2 screen = GetApp().ScreenSize();
  if (!canvas || screen.x <= 0 || screen.y <= 0) return;
  const float scale = CanvasScale(*canvas, screen);
  if (scale <= 0) return;
  constexpr float kLine = PixelFont::kLineHeight;
  for (const std::vector<Cell>& row : rows_) {
    float px = 0;
    for (const Cell& cell : row) {
      Object& o = cell.text->GetObject();
      // A cell that turned with the screen this frame is measured at its new width.
      if (auto* at = o.Get<OrientationPlacement>()) at->Place();
      const UiRect* rect = o.Get<UiRect>();
      if (cell.text->text.empty() || !rect) continue;
      const float own = TextPixelSize(cell.text->text, cell.fontSize / kLine * scale,
                                      rect->size.x * std::fabs(o.LocalScale().x) * scale);
      // Zero means nothing measured yet; lines that fit at 3 and 2 pixels leave px at 2.
      px = px > 0 ? std::min(px, own) : own;
    }
    for (const Cell& cell : row) {
      const float own = std::max(std::round(cell.fontSize / kLine * scale), kMinTextPixel);
      // Converts screen pixels back to canvas units; a row with no measured text keeps its own
      // sizes.
      cell.text->fontSize = px > 0 && px < own ? px * kLine / scale : cell.fontSize;
    }
  }
}

}  // namespace bf
