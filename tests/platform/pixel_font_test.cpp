#include "platform/render/pixel_font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
