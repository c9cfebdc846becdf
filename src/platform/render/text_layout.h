#pragma once
// Laying out pixel-font text and snapping quads to whole pixels: shared by world text and the
// UI, which draws through this room.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/pixel_font.h"
#include "platform/render/render_list.h"

namespace bf {

enum class TextAlign { Left, Center, Right };

/// Glyph places of `text` laid out from its top-left at `origin`, `pixel` units per font pixel,
/// lines aligned within `blockWidth`; `ySign` is +1 when y grows downwards (screen) and -1 when
/// it grows upwards (world). Calls `emit(char, Vec2)` for every glyph but spaces.
template <class Emit>
void LayoutText(std::string_view text, Vec2 origin, Vec2 pixel, float blockWidth, TextAlign align,
                float ySign, Emit&& emit) {
  float lineY = origin.y;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const float lineWidth = PixelFont::TextWidth(line) * pixel.x;
    float x = origin.x;
    if (align == TextAlign::Center) x += std::round((blockWidth - lineWidth) * 0.5f);
    if (align == TextAlign::Right) x += blockWidth - lineWidth;
    for (char c : line) {
      if (c != ' ') emit(c, Vec2{x, lineY});
      x += PixelFont::kAdvance * pixel.x;
    }
    lineY += ySign * PixelFont::kLineHeight * pixel.y;
    start = end + 1;
  }
}

/// The least screen pixels per font pixel text is drawn at: below it glyphs lose their
/// strokes ("SETTINGS" drops letters). A page too small for its text at this size must make
/// room (scroll, drop a part), not draw it smaller.
inline constexpr float kMinTextPixel = 1;

/// Screen pixels per font pixel for `text` drawn `raw` pixels per font pixel in a box
/// `boxWidth` wide: whole pixels keep the glyphs crisp, rounded to the nearest, but never so
/// large that the widest line leaves its box (a caption rounded up ran out of its button); a
/// line too wide at its own size steps down until it fits, and never below kMinTextPixel.
inline float TextPixelSize(std::string_view text, float raw, float boxWidth) {
  float px = std::max(std::round(raw), kMinTextPixel);
  const float width = static_cast<float>(PixelFont::TextWidth(text));
  while (px > kMinTextPixel && width * px > boxWidth + 0.5f) px -= 1;
  return px;
}

/// Whole pixels, with shared edges rounded alike so neighbouring tiles never gap or overlap.
inline void SnapToPixels(DrawItem& item, float left, float top, float width, float height) {
  const float x0 = std::round(left), y0 = std::round(top);
  item.x = x0;
  item.y = y0;
  item.w = std::round(left + width) - x0;
  item.h = std::round(top + height) - y0;
}

}  // namespace bf
