/*
 * Checks PNG writing and reading against each other and against outside measures: a known CRC-32
 * value, a walk over the chunks by hand, zlib's own inflate and, where installed, ImageMagick.
 * Gradient supplies pictures with a different pattern in each channel; EncodePng turns them into
 * bytes in memory, which DecodePng or the test itself takes apart. PngWithFilter builds its files
 * without the writer, so the reader also meets row filters the writer may not pick. Damaged bytes
 * and an unwritable path must end in a reported error.
 */
#include "platform/render/png_writer.h"

#include "platform/render/png_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/log_capture.h"

namespace bf {
namespace {

// Reads a big-endian number, as PNG stores them: 00 00 00 C8 gives 200. There is no bounds check,
// so the caller must have four bytes from `at` on. The widening comes before the shift because a
// byte promoted to int could be shifted into the sign bit.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The casts wrap at 256: red at x = 37 is 259, stored as 3. Steady steps from pixel to pixel suit
// the row filters, and the varying alpha shows up a reader or writer that drops it.
Image Gradient(int w, int h) {
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 3);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  }
  return image;
}

// The other tests use Crc32 on both sides, where a shared mistake would cancel out; this one ties
// it to a value from outside.
TEST(Crc32Test, MatchesTheStandardCheckValue) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0xCBF43926u);
}

TEST(PngWriterTest, ChunksAreWellFormedAndTheOutputIsDeterministic) {
  const Image image = Gradient(200, 100);
  const std::vector<std::uint8_t> png = EncodePng(image);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  std::vector<std::string> types;
  std::size_t at = 8;
  // A chunk is 4 bytes of length, 4 of type, the body and 4 of CRC, so 12 bytes is the smallest,
  // with an empty body. Fewer left over end the loop, and the check on `at` after it then fails.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = Be32(png, at);
    ASSERT_LE(at + 12 + length, png.size());
    types.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    // The CRC covers type and body but not the length field: it starts at at + 4, runs length + 4
    // bytes and is stored right behind them.
    EXPECT_EQ(Crc32(&png[at + 4], length + 4), Be32(png, at + 8 + length)) << types.back();
    if (types.back() == "IHDR") {
      EXPECT_EQ(Be32(png, at + 8), 200u);
      EXPECT_EQ(Be32(png, at + 12), 100u);
      EXPECT_EQ(png[at + 16], 8);  // bit depth
      EXPECT_EQ(png[at + 17], 6);  // RGBA
    }
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(EncodePng(image), png);
}

TEST(PngWriterTest, ImageMagickReadsBackTheSamePixels) {
  // Something else may answer to "convert" on the PATH; only ImageMagick's own will do.
  if (std::system("convert -version 2>/dev/null | grep -q ImageMagick") != 0) {
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  }
  const Image image = Gradient(200, 100);
  const std::string png = std::string(BRICKFIRE_BINARY_DIR) + "/png_writer_test.png";
  const std::string raw = std::string(BRICKFIRE_BINARY_DIR) + "/png_writer_test.rgba";
  ASSERT_TRUE(WritePng(image, png));
  // The rgba: format is bare 8-bit samples with no header, so the file can be compared with
  // image.rgba byte for byte.
  ASSERT_EQ(std::system(("convert " + png + " -depth 8 rgba:" + raw).c_str()), 0);
  std::ifstream in(raw, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> pixels((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  EXPECT_EQ(pixels, image.rgba);
  std::remove(png.c_str());
  std::remove(raw.c_str());
}

TEST(PngWriterTest, DeflatesAndReadsBackTheSamePixels) {
  // Flat art, as the icons and tiles are, must shrink far below its raw size.
  Image flat(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      std::uint8_t* p = flat.At(x, y);
      p[0] = (x / 32 + y / 32) % 2 ? 200 : 40;
      p[3] = 255;
    }
  }
  for (const PngRows rows : {PngRows::kFiltered, PngRows::kPlain}) {
    // The 1 x 1 picture is the edge case for filters: its only pixel has no neighbour to the left
    // or above.
    for (const Image& image : {Gradient(200, 100), Gradient(1, 1), flat}) {
      const std::vector<std::uint8_t> png = EncodePng(image, rows);
      const auto back =
          DecodePng(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
      ASSERT_TRUE(back);
      EXPECT_EQ(back->width, image.width);
      EXPECT_EQ(back->rgba, image.rgba);
    }
    // The raw picture is 256 * 256 * 4 = 262144 bytes, so the PNG must stay below 5242.
    EXPECT_LT(EncodePng(flat, rows).size(), flat.rgba.size() / 50);
  }
}

TEST(PngWriterTest, PlainRowsCarryNoFilter) {
  // A gradient is where the filtered writer picks filters, so plain must refuse them there.
  const Image image = Gradient(64, 16);
  const std::vector<std::uint8_t> png = EncodePng(image, PngRows::kPlain);
  const std::size_t idat = 8 + 25;  // the signature, then IHDR's 25 bytes
  ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
  // One filter byte leads each row: 4 * 64 + 1 = 257 bytes, and 16 rows make 4112.
  const std::size_t rowBytes = std::size_t{4} * image.width + 1;
  std::vector<std::uint8_t> raw(rowBytes * image.height);
  // Goes in as the room in raw and comes back as the bytes written; uncompress fails if the data
  // needs more room.
  uLongf size = static_cast<uLongf>(raw.size());
  ASSERT_EQ(uncompress(raw.data(), &size, png.data() + idat + 8, Be32(png, idat)), Z_OK);
  for (int y = 0; y < image.height; ++y) EXPECT_EQ(raw[rowBytes * y], 0) << "row " << y;
}

// A PNG whose every row uses `filter`, from the filters' own formulas (a: left, b: up, c: up
// left, 0 outside the picture): the writer picks filters by size, so not each is seen there.
std::vector<std::uint8_t> PngWithFilter(const Image& image, int filter) {
  const std::size_t rowBytes = std::size_t{4} * image.width;
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(static_cast<std::uint8_t>(filter));
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const std::uint8_t* row = image.rgba.data() + rowBytes * y;
      const int a = i >= 4 ? row[i - 4] : 0;
      const int b = y > 0 ? row[i - rowBytes] : 0;
      const int c = y > 0 && i >= 4 ? row[i - rowBytes - 4] : 0;
      // All five guesses are worked out and `filter` picks one, so it must be 0 to 4. In Gradient,
      // red at x = 1, y = 1 is 7 with a = 0 and b = 7: the average filter guesses 3 and stores 4.
      const int guess = std::array<int, 5>{0, a, b, (a + b) / 2, PaethPredictor(a, b, c)}[filter];
      // The difference is kept modulo 256, as PNG filters work: alpha 254 after 255 gives -1,
      // stored as 255.
      raw.push_back(static_cast<std::uint8_t>(row[i] - guess));
    }
  }
  // compressBound gives the worst case; compress then sets size to what it used, and the resize
  // drops the rest.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> deflated(size);
  compress(deflated.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  deflated.resize(size);
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The order matters: the length is written before the type joins the body, as it must not count
  // it, and the CRC is taken after, as it must. The body comes by value because it is changed
  // here.
  const auto chunk = [&png](const char* type, std::vector<std::uint8_t> body) {
    const auto be32 = [&png](std::uint32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) png.push_back(std::uint8_t(v >> shift));
    };
    be32(static_cast<std::uint32_t>(body.size()));
    body.insert(body.begin(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    be32(Crc32(body.data(), body.size()));
  };
  // Width and height fill only the last byte of their fields, so pictures here may be at most 255
  // on a side.
  const auto w = static_cast<std::uint8_t>(image.width),
             h = static_cast<std::uint8_t>(image.height);
  chunk("IHDR", {0, 0, 0, w, 0, 0, 0, h, 8, 6, 0, 0, 0});
  chunk("IDAT", deflated);
  chunk("IEND", {});
  return png;
}

TEST(PngReaderTest, EveryRowFilterReadsBack) {
  const Image picture = Gradient(5, 4);
  for (int filter = 0; filter <= 4; ++filter) {
    const std::vector<std::uint8_t> png = PngWithFilter(picture, filter);
    const auto back =
        DecodePng(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    ASSERT_TRUE(back) << "filter " << filter;
    EXPECT_EQ(back->rgba, picture.rgba) << "filter " << filter;
  }
}

TEST(PngReaderTest, RefusesWhatItCannotRead) {
  std::vector<std::uint8_t> png = EncodePng(Gradient(8, 8));
  const auto read = [](const std::vector<std::uint8_t>& b) {
    std::string error;
    const auto image =
        DecodePng(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), &error);
    return image ? std::string("read") : error;
  };
  EXPECT_EQ(read({}), "not a PNG");
  // Signature and IHDR take 33 bytes and IDAT's length and type 8 less one, so the cut leaves a
  // chunk announced without its body.
  EXPECT_EQ(read(std::vector<std::uint8_t>(png.begin(), png.begin() + 40)),
            "a chunk runs past the end");
  std::vector<std::uint8_t> flipped = png;
  flipped[40] ^= 1;  // inside the pixels
  EXPECT_EQ(read(flipped), "a chunk's CRC is wrong");
  // The untouched bytes still read, so the refusals above come from the damage alone.
  EXPECT_EQ(read(png), "read");
}

TEST(PngWriterTest, AnUnwritablePathFailsWithoutCrashing) {
  test::LogCapture log;
  EXPECT_FALSE(WritePng(Gradient(2, 2), std::string(BRICKFIRE_BINARY_DIR) + "/no/such/dir/x.png"));
  EXPECT_TRUE(log.Contains("cannot write"));
}

}  // namespace
}  // namespace bf
