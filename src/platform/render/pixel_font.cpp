/*
 * Holds the built-in font as text art and answers questions about its glyphs and about text size.
 * The first request for a pixel parses the art into a table of row bit masks, which later requests
 * share. BuildImage reads that table through Pixel and lays the glyphs out in one row of cells, in
 * the order GlyphIndex counts them. Code that takes a glyph from the picture relies on this match:
 * its cell starts at GlyphIndex(c) * kAdvance. The measuring functions only count characters and
 * never touch the table.
 */
#include "platform/render/pixel_font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/assert.h"
#include "platform/render/text_art.h"

namespace bf {
namespace {

// Brickfire's own letters, in the art files' text format: one picture a glyph, "w" lit. The
// style is square: closed boxes for round letters, so text reads at one pixel a dot.
constexpr std::string_view kGlyphPalette = ". transparent\nw #ffffff lit\n";
// Every character from kFirst to kFirst + kCount - 1 needs a picture here, 5 columns by 7 rows.
// Glyphs looks them up by name, so their order is free, but a name must end in the exact
// character, with the space as the one exception. In a raw string the quote and the backslash
// stand for themselves, and a C++ comment put between the pictures would become part of the art.
constexpr std::string_view kGlyphArt = R"art(palette font
image Glyph-Space 5 7
.....
.....
.....
.....
.....
.....
.....

image Glyph-! 5 7
..w..
..w..
..w..
..w..
..w..
.....
..w..

image Glyph-" 5 7
.w.w.
.w.w.
.....
.....
.....
.....
.....

image Glyph-# 5 7
.w.w.
wwwww
.w.w.
.w.w.
.w.w.
wwwww
.w.w.

image Glyph-$ 5 7
..w..
wwwww
w.w..
wwwww
..w.w
wwwww
..w..

image Glyph-% 5 7
ww..w
ww.w.
...w.
..w..
.w...
.w.ww
w..ww

image Glyph-& 5 7
.ww..
w..w.
.ww..
.w.w.
w...w
w..w.
.ww.w

image Glyph-' 5 7
..w..
..w..
.....
.....
.....
.....
.....

image Glyph-( 5 7
...w.
..w..
..w..
..w..
..w..
..w..
...w.

image Glyph-) 5 7
.w...
..w..
..w..
..w..
..w..
..w..
.w...

image Glyph-* 5 7
.....
w.w.w
.www.
wwwww
.www.
w.w.w
.....

image Glyph-+ 5 7
.....
..w..
..w..
wwwww
..w..
..w..
.....

image Glyph-, 5 7
.....
.....
.....
.....
.....
..w..
.w...

image Glyph-- 5 7
.....
.....
.....
wwwww
.....
.....
.....

image Glyph-. 5 7
.....
.....
.....
.....
.....
.....
..w..

image Glyph-/ 5 7
....w
....w
...w.
..w..
.w...
w....
w....

image Glyph-0 5 7
wwwww
w...w
w..ww
w.w.w
ww..w
w...w
wwwww

image Glyph-1 5 7
..w..
.ww..
w.w..
..w..
..w..
..w..
wwwww

image Glyph-2 5 7
wwwww
....w
....w
wwwww
w....
w....
wwwww

image Glyph-3 5 7
wwwww
....w
....w
.wwww
....w
....w
wwwww

image Glyph-4 5 7
w...w
w...w
w...w
wwwww
....w
....w
....w

image Glyph-5 5 7
wwwww
w....
w....
wwwww
....w
....w
wwwww

image Glyph-6 5 7
wwwww
w....
w....
wwwww
w...w
w...w
wwwww

image Glyph-7 5 7
wwwww
....w
....w
...w.
..w..
..w..
..w..

image Glyph-8 5 7
wwwww
w...w
w...w
wwwww
w...w
w...w
wwwww

image Glyph-9 5 7
wwwww
w...w
w...w
wwwww
....w
....w
wwwww

image Glyph-: 5 7
.....
..w..
.....
.....
.....
..w..
.....

image Glyph-; 5 7
.....
..w..
.....
.....
.....
..w..
.w...

image Glyph-< 5 7
....w
...w.
..w..
.w...
..w..
...w.
....w

image Glyph-= 5 7
.....
.....
wwwww
.....
wwwww
.....
.....

image Glyph-> 5 7
w....
.w...
..w..
...w.
..w..
.w...
w....

image Glyph-? 5 7
wwwww
....w
....w
..www
..w..
.....
..w..

image Glyph-@ 5 7
wwwww
w...w
w.www
w.w.w
w.www
w....
wwwww

image Glyph-A 5 7
wwwww
w...w
w...w
wwwww
w...w
w...w
w...w

image Glyph-B 5 7
wwww.
w..w.
w..w.
wwwww
w...w
w...w
wwwww

image Glyph-C 5 7
wwwww
w....
w....
w....
w....
w....
wwwww

image Glyph-D 5 7
wwww.
w...w
w...w
w...w
w...w
w...w
wwww.

image Glyph-E 5 7
wwwww
w....
w....
www..
w....
w....
wwwww

image Glyph-F 5 7
wwwww
w....
w....
wwww.
w....
w....
w....

image Glyph-G 5 7
wwwww
w....
w....
w.www
w...w
w...w
wwwww

image Glyph-H 5 7
w...w
w...w
w...w
wwwww
w...w
w...w
w...w

image Glyph-I 5 7
wwwww
..w..
..w..
..w..
..w..
..w..
wwwww

image Glyph-J 5 7
....w
....w
....w
....w
....w
w...w
wwwww

image Glyph-K 5 7
w...w
w..w.
w.w..
www..
w..w.
w...w
w...w

image Glyph-L 5 7
w....
w....
w....
w....
w....
w...w
wwwww

image Glyph-M 5 7
w...w
ww.ww
w.w.w
w.w.w
w...w
w...w
w...w

image Glyph-N 5 7
w...w
ww..w
w.w.w
w..ww
w...w
w...w
w...w

image Glyph-O 5 7
wwwww
w...w
w...w
w...w
w...w
w...w
wwwww

image Glyph-P 5 7
wwwww
w...w
w...w
wwwww
w....
w....
w....

image Glyph-Q 5 7
wwwww
w...w
w...w
w...w
w.w.w
w..w.
www.w

image Glyph-R 5 7
wwwww
w...w
w...w
wwwww
w.w..
w..w.
w...w

image Glyph-S 5 7
.wwww
w....
ww...
.www.
...ww
....w
wwww.

image Glyph-T 5 7
wwwww
..w..
..w..
..w..
..w..
..w..
..w..

image Glyph-U 5 7
w...w
w...w
w...w
w...w
w...w
w...w
wwwww

image Glyph-V 5 7
w...w
w...w
w...w
w...w
.w.w.
.w.w.
..w..

image Glyph-W 5 7
w...w
w...w
w...w
w...w
w.w.w
ww.ww
w...w

image Glyph-X 5 7
w...w
.w.w.
.w.w.
..w..
.w.w.
.w.w.
w...w

image Glyph-Y 5 7
w...w
w...w
w...w
.www.
..w..
..w..
..w..

image Glyph-Z 5 7
wwwww
....w
...w.
.www.
.w...
w....
wwwww

image Glyph-[ 5 7
..www
..w..
..w..
..w..
..w..
..w..
..www

image Glyph-\ 5 7
w....
w....
.w...
..w..
...w.
....w
....w

image Glyph-] 5 7
www..
..w..
..w..
..w..
..w..
..w..
www..

image Glyph-^ 5 7
.....
..w..
.w.w.
w...w
.....
.....
.....

image Glyph-_ 5 7
.....
.....
.....
.....
.....
.....
wwwww

image Glyph-` 5 7
.w...
..w..
.....
.....
.....
.....
.....

image Glyph-a 5 7
.....
.....
wwww.
....w
wwwww
w...w
wwwww

image Glyph-b 5 7
w....
w....
wwww.
w...w
w...w
w...w
wwww.

image Glyph-c 5 7
.....
.....
wwwww
w....
w....
w....
wwwww

image Glyph-d 5 7
....w
....w
.wwww
w...w
w...w
w...w
.wwww

image Glyph-e 5 7
.....
.....
wwwww
w...w
wwwww
w....
wwwww

image Glyph-f 5 7
..www
.w...
.w...
wwww.
.w...
.w...
.w...

image Glyph-g 5 7
.....
wwwww
w...w
w...w
wwwww
....w
wwww.

image Glyph-h 5 7
w....
w....
wwww.
w...w
w...w
w...w
w...w

image Glyph-i 5 7
..w..
.....
www..
..w..
..w..
..w..
wwwww

image Glyph-j 5 7
....w
.....
...ww
....w
....w
w...w
.www.

image Glyph-k 5 7
w....
w....
w...w
w..w.
www..
w..w.
w...w

image Glyph-l 5 7
ww...
.w...
.w...
.w...
.w...
.w...
.www.

image Glyph-m 5 7
.....
.....
ww.w.
w.w.w
w.w.w
w.w.w
w.w.w

image Glyph-n 5 7
.....
.....
wwww.
w...w
w...w
w...w
w...w

image Glyph-o 5 7
.....
.....
wwwww
w...w
w...w
w...w
wwwww

image Glyph-p 5 7
.....
wwww.
w...w
w...w
wwww.
w....
w....

image Glyph-q 5 7
.....
.wwww
w...w
w...w
.wwww
....w
....w

image Glyph-r 5 7
.....
.....
w.www
ww...
w....
w....
w....

image Glyph-s 5 7
.....
.....
wwwww
w....
wwwww
....w
wwwww

image Glyph-t 5 7
.w...
.w...
wwww.
.w...
.w...
.w...
..ww.

image Glyph-u 5 7
.....
.....
w...w
w...w
w...w
w...w
wwwww

image Glyph-v 5 7
.....
.....
w...w
w...w
.w.w.
.w.w.
..w..

image Glyph-w 5 7
.....
.....
w...w
w...w
w...w
w.w.w
.w.w.

image Glyph-x 5 7
.....
.....
w...w
w...w
.www.
w...w
w...w

image Glyph-y 5 7
.....
w...w
w...w
w...w
.wwww
....w
wwww.

image Glyph-z 5 7
.....
.....
wwwww
....w
.www.
w....
wwwww

image Glyph-{ 5 7
...ww
..w..
..w..
.w...
..w..
..w..
...ww

image Glyph-| 5 7
..w..
..w..
..w..
..w..
..w..
..w..
..w..

image Glyph-} 5 7
ww...
..w..
..w..
...w.
..w..
..w..
ww...

image Glyph-~ 5 7
.....
.....
.w...
w.w.w
...w.
.....
.....
)art";

using GlyphRows = std::array<std::uint8_t, PixelFont::kGlyphHeight>;  // bit x = column x

// The font is part of the engine, not of the assets: text must draw even when they are
// missing (that is when the player most needs to read a message).
const std::array<GlyphRows, PixelFont::kCount>& Glyphs() {
  // Built once, on the first call, and kept for the rest of the run. The language makes the setup
  // of a local static happen once even if several threads arrive together, and the returned
  // reference stays valid because the table never changes afterwards.
  static const std::array<GlyphRows, PixelFont::kCount> glyphs = [] {
    std::array<GlyphRows, PixelFont::kCount> table{};
    TextArt art;
    std::string error;
    // The art names the palette "font", so that palette is loaded first; if it fails, the art is
    // not parsed and error keeps the palette's message.
    const bool parsed = art.LoadPalette("font", kGlyphPalette, "pixel font", &error) &&
                        art.Parse(kGlyphArt, "pixel font", &error);
    BF_ASSERT(parsed, "the built-in font does not parse: " + error);
    for (int g = 0; g < PixelFont::kCount; ++g) {
      const char c = static_cast<char>(PixelFont::kFirst + g);
      // The space is spelled out because spaces separate the fields of an image line, so it could
      // not stand in a name.
      const std::string name = c == ' ' ? "Glyph-Space" : std::string("Glyph-") + c;
      const TextArtImage* image = art.Find(name);
      BF_ASSERT(image && image->width == PixelFont::kGlyphWidth &&
                    image->height == PixelFont::kGlyphHeight,
                "the built-in font lacks " + name);
      // The table starts zeroed, so a glyph skipped here is blank, and the null pointer is not
      // read below.
      if (!image) continue;
      for (int y = 0; y < PixelFont::kGlyphHeight; ++y) {
        for (int x = 0; x < PixelFont::kGlyphWidth; ++x) {
          if (image->pixels[static_cast<std::size_t>(y) * PixelFont::kGlyphWidth + x] != '.') {
            // Column x goes to bit x, so the leftmost pixel is the lowest bit and a mask reads
            // mirrored against the art. The top row of '1' is "..w..", bit 2, which gives 4; the
            // next, ".ww..", sets bits 1 and 2 and gives 6.
            table[g][y] = static_cast<std::uint8_t>(table[g][y] | (1u << x));
          }
        }
      }
    }
    return table;
  }();
  return glyphs;
}

}  // namespace

// The result is always from 0 to kCount - 1, so callers can index with it unchecked. 'A' is 65 and
// gives 33. Control characters and bytes from 127 up give 31, the cell of '?'; a UTF-8 character
// of two bytes therefore counts as two question marks.
int PixelFont::GlyphIndex(char c) {
  const int code = static_cast<unsigned char>(c);
  if (code < kFirst || code >= kFirst + kCount) return '?' - kFirst;
  return code - kFirst;
}

bool PixelFont::Pixel(char c, int x, int y) {
  // Coordinates outside the glyph, the spacing included, read as unlit. The check also keeps y
  // inside the row array and x a valid shift.
  if (x < 0 || x >= kGlyphWidth || y < 0 || y >= kGlyphHeight) return false;
  return (Glyphs()[GlyphIndex(c)][y] >> x) & 1;
}

// Each character counts as one cell, whatever its glyph looks like. For "AB\nC" the widest line
// has 2 characters, so the width is 2 * 6 - 1 = 11. Text that is empty or holds nothing but line
// breaks gives 0, not -1.
int PixelFont::TextWidth(std::string_view text) {
  int widest = 0, current = 0;
  for (char c : text) {
    if (c == '\n') {
      current = 0;
      continue;
    }
    ++current;
    widest = std::max(widest, current);
  }
  return widest > 0 ? widest * kAdvance - 1 : 0;
}

// Counts the breaks and adds one, so empty text is one line and a break at the end opens another:
// "A\n" is 2 lines.
int PixelFont::LineCount(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The picture is 95 * 6 = 570 pixels wide and 8 high. Image starts out all zero, so unlit pixels
// and the spacing, column 5 and row 7 of each cell, stay transparent without being written.
Image PixelFont::BuildImage() {
  Image image(kCount * kAdvance, kLineHeight);
  for (int g = 0; g < kCount; ++g) {
    const char c = static_cast<char>(kFirst + g);
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        if (!Pixel(c, x, y)) continue;
        std::uint8_t* p = image.At(g * kAdvance + x, y);
        p[0] = p[1] = p[2] = p[3] = 255;
      }
    }
  }
  return image;
}

}  // namespace bf
