#include "platform/render/pixel_font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/render/text_layout.h"

namespace bf {
namespace {

std::string Bits(char c) {
  std::string s;
  for (int y = 0; y < PixelFont::kGlyphHeight; ++y) {
    for (int x = 0; x < PixelFont::kGlyphWidth; ++x) s += PixelFont::Pixel(c, x, y) ? '#' : '.';
  }
  return s;
}

TEST(PixelFont, EveryLetterDigitAndSignIsDrawnAndTellsApart) {
  const std::string drawn =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#!?.,:;-+()/";
  std::set<std::string> shapes;
  for (char c : drawn) {
    const std::string bits = Bits(c);
    EXPECT_NE(bits.find('#'), std::string::npos) << "'" << c << "' is blank";
    shapes.insert(bits);
  }
  // l and 1 or I and l may look alike in 5 x 7; nearly all others must differ.
  EXPECT_GE(shapes.size(), drawn.size() - 2);
  EXPECT_EQ(Bits(' ').find('#'), std::string::npos);
}

TEST(PixelFont, UnknownCharactersDrawAsAQuestionMark) {
  EXPECT_EQ(PixelFont::GlyphIndex('\x01'), PixelFont::GlyphIndex('?'));
  EXPECT_EQ(PixelFont::GlyphIndex('\xE9'), PixelFont::GlyphIndex('?'));
  EXPECT_EQ(PixelFont::GlyphIndex('A'), 'A' - 32);
}

TEST(PixelFont, MeasuresTheWidestLine) {
  EXPECT_EQ(PixelFont::TextWidth(""), 0);
  EXPECT_EQ(PixelFont::TextWidth("A"), 5);
  EXPECT_EQ(PixelFont::TextWidth("AB"), 11);
  EXPECT_EQ(PixelFont::TextWidth("AB\nCDE\nF"), 17);
  EXPECT_EQ(PixelFont::LineCount("AB\nCDE\nF"), 3);
}

// "SETTINGS" is 47 font pixels wide.
TEST(PixelFont, PixelSizeRoundsToWholePixelsFitsItsBoxAndKeepsAFloor) {
  const struct {
    float raw, box, px;
  } cases[] = {
      {1.4f, 200, 1},    // rounds down as ever
      {1.6f, 200, 2},    // rounds up where the line still fits
      {1.6f, 90.7f, 1},  // rounding up would leave the box: one step down
      {2.6f, 130, 2},    // the same on a larger screen
      {6.8f, 200, 4},    // too wide at its own size: down to the largest that fits
      {2.4f, 60, 1},     // the same, down to the floor
      {2.4f, 30, 1},     // wider than its box even there: the floor holds
      {0.7f, 200, 1},    // below a pixel glyphs lose strokes: the floor
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextPixelSize("SETTINGS", c.raw, c.box), c.px) << c.raw << " in " << c.box;
  }
}

TEST(PixelFont, ImageHoldsEachGlyphInItsCell) {
  const Image image = PixelFont::BuildImage();
  ASSERT_EQ(image.width, PixelFont::kCount * PixelFont::kAdvance);
  ASSERT_EQ(image.height, PixelFont::kLineHeight);
  const int cell = PixelFont::GlyphIndex('#') * PixelFont::kAdvance;
  for (int y = 0; y < PixelFont::kGlyphHeight; ++y) {
    for (int x = 0; x < PixelFont::kGlyphWidth; ++x) {
      EXPECT_EQ(image.At(cell + x, y)[3] != 0, PixelFont::Pixel('#', x, y));
    }
    EXPECT_EQ(image.At(cell + PixelFont::kGlyphWidth, y)[3], 0);  // spacing column stays clear
  }
}

}  // namespace
}  // namespace bf
