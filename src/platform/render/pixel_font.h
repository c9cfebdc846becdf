#pragma once
// The built-in pixel font: Brickfire's own 5 x 7 glyphs for printable ASCII, drawn as text
// art inside the engine, so no font file is needed.

#include <string_view>

#include "platform/render/image.h"

namespace bf {

/// Glyphs sit in cells of kAdvance x kLineHeight font pixels (one pixel of spacing right and
/// below). Characters outside printable ASCII draw as '?'.
class PixelFont {
 public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kAdvance = 6;
  static constexpr int kLineHeight = 8;
  static constexpr int kFirst = 32;
  static constexpr int kCount = 95;

  /// The cell index of `c` in the font picture.
  static int GlyphIndex(char c);
  /// Whether the glyph of `c` has its pixel (x, y) set, (0, 0) top-left.
  static bool Pixel(char c, int x, int y);
  /// Width in font pixels of the widest line of `text` (without the trailing spacing).
  static int TextWidth(std::string_view text);
  /// Number of lines ('\n' separates them).
  static int LineCount(std::string_view text);
  /// Every glyph in one row of cells, white on transparent (the renderer tints it).
  static Image BuildImage();
};

}  // namespace bf
