/*
 * Feeds small art files, written as strings, to the text art reader and checks the pictures and
 * animations that come out. A palette must be loaded before a file that names it; pictures are
 * then drawn row by row or derived from earlier ones, and animations refer to sprites by name.
 * Files can be parsed in one call or a few lines at a time, and both ways must give the same
 * result or the same error. A file that fails must leave nothing behind, and sizes and offsets
 * near the int limits must be handled without overflow.
 */
#include "platform/render/text_art.h"

#include <gtest/gtest.h>

#include <string>

namespace bf {
namespace {

// Three colours and a transparent mark, which PaletteSize does not count. The last colour has an
// alpha of 0x80, or 128, while the six-digit ones are opaque.
constexpr const char* kPalette =
    "# test colours\n"
    ". transparent\n"
    "a #ff0000\n"
    "b #00ff00\n"
    "c #0000ff80\n";

class TextArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(art.LoadPalette("test", kPalette, "test.palette", &error)) << error;
  }
  // An unknown name gives a marker text instead of a null pointer, so the comparison fails with a
  // readable message and the test goes on.
  std::string Pixels(const char* name) {
    const TextArtImage* image = art.Find(name);
    return image ? image->pixels : "<missing>";
  }
  TextArt art;
};

TEST_F(TextArtTest, DrawnPictureKeepsSizePivotAndColours) {
  std::string error;
  ASSERT_TRUE(
      art.Parse("palette test\n"
                "# a comment\n"
                "image Box 3 2 pivot 1 2\n"
                "ab.\n"
                "c..  \r\n",
                "box.txt", &error))
      << error;
  // The pivot is written in pixels but kept as a fraction of the size: 1 of 3 across and 2 of 2
  // down. The spaces and the carriage return after the last row are not part of the picture, so
  // that row is still 3 wide.
  const TextArtImage* box = art.Find("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->width, 3);
  EXPECT_EQ(box->height, 2);
  EXPECT_EQ(box->pixels, "ab.c..");
  EXPECT_FLOAT_EQ(box->pivotX, 1.0f / 3);
  EXPECT_FLOAT_EQ(box->pivotY, 1.0f);
  EXPECT_TRUE(box->sprite);
  EXPECT_EQ(art.PaletteSize(), 3);

  const Image image = art.ToImage(*box);
  // At takes the column first, so (0, 1) is the first pixel of the second row, the
  // half-transparent c.
  const std::uint8_t* red = image.At(0, 0);
  const std::uint8_t* blue = image.At(0, 1);
  const std::uint8_t* clear = image.At(2, 0);
  EXPECT_EQ((std::vector<int>{red[0], red[1], red[2], red[3]}), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ((std::vector<int>{blue[0], blue[1], blue[2], blue[3]}),
            (std::vector<int>{0, 0, 255, 128}));
  EXPECT_EQ(clear[3], 0);
}

// P is "ab" over "b.", and pixels are listed row by row, so it reads "abb.". Each derived picture
// applies one operation to it, apart from Under, which builds on Hole and FlipY, and Chain, which
// strings several together.
TEST_F(TextArtTest, DerivedPicturesApplyTheirOperationsInOrder) {
  std::string error;
  ASSERT_TRUE(
      art.Parse("palette test\n"
                "part P 2 2\n"
                "ab\n"
                "b.\n"
                "part Dot 1 1\n"
                "c\n"
                "image Swap from P map ab ba\n"
                "image FlipX from P flipx\n"
                "image FlipY from P flipy\n"
                "image Crop from P crop 1 0 1 2\n"
                "image Tiled from P repeat 2 1\n"
                "image Over from P over Dot 1 1\n"
                "image Hole from P map b.\n"
                "image Under from Hole under FlipY\n"
                "image Sliced from P slice 4 3 0\n"
                "image Chain from P flipx map ab crop 0 0 2 1 pivot 0 0\n",
                "derive.txt", &error))
      << error;
  // Both pairs of the map apply to the original pixel at once. One after the other, a would become
  // b and then a again, giving "aaa." instead.
  EXPECT_EQ(Pixels("Swap"), "baa.");
  EXPECT_EQ(Pixels("FlipX"), "ba.b");
  EXPECT_EQ(Pixels("FlipY"), "b.ab");
  // The crop is x, y, width, height: one column starting at x = 1, two rows high.
  EXPECT_EQ(Pixels("Crop"), "b.");
  EXPECT_EQ(Pixels("Tiled"), "ababb.b.");
  EXPECT_EQ(Pixels("Over"), "abbc");
  // Hole is "a..." and FlipY is "b.ab". The lower picture shows where the upper one is
  // transparent, so the a stays, the second pixel is clear in both, and the last two come from
  // FlipY.
  EXPECT_EQ(Pixels("Under"), "a.ab");
  // With a border of 0 the whole picture is the middle, so it tiles to 4 by 3 and its last row is
  // cut from a second copy.
  EXPECT_EQ(Pixels("Sliced"), "ababb.b.abab");
  // Flipping gives "ba.b", the map turns it into "bb.b", and the crop keeps the top row. In
  // another order, cropping first for instance, the steps need not agree with this.
  EXPECT_EQ(Pixels("Chain"), "bb");
  // A part serves as material for other pictures and is not marked as a sprite.
  EXPECT_FALSE(art.Find("P")->sprite);
  EXPECT_FLOAT_EQ(art.Find("Chain")->pivotX, 0.0f);
}

// A border of 1 keeps the four corners as they are. Growing from 3 to 5 columns repeats the middle
// column three times, so "aba" becomes "abbba", while the height of 3 needs no repeats.
TEST_F(TextArtTest, SliceKeepsCornersAndRepeatsTheMiddle) {
  std::string error;
  ASSERT_TRUE(
      art.Parse("palette test\n"
                "image Frame 3 3\n"
                "aba\n"
                "bcb\n"
                "aba\n"
                "image Wide from Frame slice 5 3 1\n",
                "slice.txt", &error))
      << error;
  EXPECT_EQ(Pixels("Wide"),
            "abbba"
            "bcccb"
            "abbba");
}

TEST_F(TextArtTest, AnimationsNameSpritesAndTheirMode) {
  std::string error;
  ASSERT_TRUE(
      art.Parse("palette test\n"
                "image A 1 1\n"
                "a\n"
                "image B from A map ab\n"
                "animation Blink 0.25 loop A B\n"
                "animation Boom 0.1 end A B A\n"
                "animation Once 0.1 once B\n",
                "anim.txt", &error))
      << error;
  ASSERT_EQ(art.Animations().size(), 3u);
  // Animations come out in file order. The mode word sets two flags: "loop" sets loop, "end" sets
  // endEvent, and "once" sets neither.
  const TextArtAnimation& blink = art.Animations()[0];
  EXPECT_EQ(blink.frames, (std::vector<std::string>{"A", "B"}));
  EXPECT_FLOAT_EQ(blink.frameTime, 0.25f);
  EXPECT_TRUE(blink.loop);
  EXPECT_FALSE(blink.endEvent);
  EXPECT_FALSE(art.Animations()[1].loop);
  EXPECT_TRUE(art.Animations()[1].endEvent);
  EXPECT_FALSE(art.Animations()[2].loop);
  EXPECT_FALSE(art.Animations()[2].endEvent);
}

TEST_F(TextArtTest, LaterFilesUseEarlierPictures) {
  std::string error;
  ASSERT_TRUE(art.Parse("palette test\nimage A 1 1\na\n", "one.txt", &error)) << error;
  ASSERT_TRUE(art.Parse("palette test\nimage B from A map ab\n", "two.txt", &error)) << error;
  EXPECT_EQ(Pixels("B"), "b");
  // Names are shared by all files read into one object, so a second A is refused even though it
  // stands in another file. The error carries the name and line of the later file.
  EXPECT_FALSE(art.Parse("palette test\nimage A 1 1\na\n", "three.txt", &error));
  EXPECT_NE(error.find("three.txt:2:"), std::string::npos) << error;
}

TEST_F(TextArtTest, ACopyKeepsWhatWasReadButNotAFileHalfRead) {
  std::string error;
  ASSERT_TRUE(art.Parse("palette test\nimage A 1 1\na\n", "one.txt", &error)) << error;
  // Starts a second file and reads just its palette line, so the object is copied in the middle of
  // a parse.
  art.BeginParse("palette test\nimage B 1 1\nb\n", "two.txt");
  ASSERT_EQ(art.ParseLines(1, &error), TextArt::Piece::kMore);
  TextArt copy = art;
  // The copy has the finished picture A but no parse under way, so it can begin a file of its own.
  EXPECT_FALSE(copy.Parsing());
  EXPECT_EQ(copy.Find("B"), nullptr);
  // The copy reads files of its own on the same palette and pictures.
  ASSERT_TRUE(copy.Parse("palette test\nimage C from A map ab\n", "three.txt", &error)) << error;
  EXPECT_EQ(copy.Find("C")->pixels, "b");
  // The original goes on with its file, unaware of the copy's.
  while (art.ParseLines(1, &error) == TextArt::Piece::kMore) {
  }
  // The original finishes its own file after the copy has read another, which shows that the two
  // share no parse state or pictures.
  EXPECT_EQ(Pixels("B"), "b");
  EXPECT_EQ(art.Find("C"), nullptr);
}

// A broken input with the place and the reason its error must give. The art and palette tests
// below both use it.
struct BrokenCase {
  const char* text;
  const char* where;  // "file:line:" the message must start with
  const char* what;   // and a word of the explanation
};

TEST_F(TextArtTest, BrokenFilesNameFileLineAndFaultAndKeepNothing) {
  const BrokenCase cases[] = {
      {"image A 1 1\na\n", "bad.txt:1:", "palette test"},
      {"palette other\n", "bad.txt:1:", "one palette"},
      {"palette test\nimage A 2 2\naa\na\n", "bad.txt:4:", "2 wide"},
      {"palette test\nimage A 2 1\naz\n", "bad.txt:3:", "'z' (column 2)"},
      {"palette test\nimage A 2 3\naa\n", "bad.txt:2:", "needs 3 rows"},
      {"palette test\nimage A x 1\n", "bad.txt:2:", "width and a height"},
      {"palette test\nimage A 99999 1\n", "bad.txt:2:", "width and a height"},
      {"palette test\nimage A 1 1 crop 0 0 1 1\na\n", "bad.txt:2:", "only \"pivot"},
      {"palette test\nimage A from Nothing\n", "bad.txt:2:", "unknown picture"},
      {"palette test\nimage A 1 1\na\nimage A 1 1\na\n", "bad.txt:4:", "defined twice"},
      {"palette test\nimage A 1 1\na\nimage B from A crop 0 0 2 1\n", "bad.txt:4:", "leaves"},
      {"palette test\nimage A 1 1\na\nimage B from A map az\n", "bad.txt:4:", "not in palette"},
      {"palette test\nimage A 1 1\na\nimage B from A spin\n", "bad.txt:4:", "unknown operation"},
      {"palette test\nimage A 1 1\na\nimage B from A repeat 9999 1\n", "bad.txt:4:", "repeat"},
      {"palette test\nimage A 2 2\naa\naa\nimage B from A slice 9 9 1\n", "bad.txt:5:", "slice"},
      {"palette test\nimage A 1 1\na\nanimation X 0.1 loop A Missing\n",
       "bad.txt:4:", "not a sprite"},
      {"palette test\nimage A 1 1\na\nanimation X 0.1 bounce A\n", "bad.txt:4:", "loop, once"},
      {"palette test\nimage A 1 1\na\nanimation X -1 loop A\n", "bad.txt:4:", "above 0"},
      {"palette test\nsprite A 1 1\n", "bad.txt:2:", "unknown directive"},
      // Sizes and offsets near the int limits are checked without wrapping.
      {"palette test\nimage A 2 2\naa\naa\nimage B from A crop 2147483647 0 2 2\n",
       "bad.txt:5:", "leaves"},
      {"palette test\nimage A 2 2\naa\naa\nimage B from A repeat 1073741824 1\n",
       "bad.txt:5:", "repeat"},
      {"palette test\nimage A 2 2\naa\naa\nimage B from A slice 4 4 1073741824\n",
       "bad.txt:5:", "slice"},
      {"palette test\nimage A 3 3\naaa\naaa\naaa\nimage B from A slice 0 0 0\n",
       "bad.txt:6:", "slice"},
      {"palette test\nimage A 1 1\na\nanimation X nan loop A\n", "bad.txt:4:", "above 0"},
      {"palette test\nimage A 1 1 pivot inf 0\na\n", "bad.txt:2:", "pivot needs"},
  };
  for (const BrokenCase& c : cases) {
    // A new object for each case, since a picture kept from an earlier one could turn the expected
    // error into a clash of names.
    TextArt fresh;
    std::string error;
    ASSERT_TRUE(fresh.LoadPalette("test", kPalette, "test.palette", &error));
    EXPECT_FALSE(fresh.Parse(c.text, "bad.txt", &error)) << c.text;
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with file and line.
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " gave: " << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << c.text << " gave: " << error;
    // Several cases define a valid A before the fault. It must be dropped as well, not just the
    // broken line.
    EXPECT_TRUE(fresh.Images().empty()) << c.text;
    EXPECT_TRUE(fresh.Animations().empty()) << c.text;
    // Read a line at a time, the file fails the same way.
    std::string pieceError;
    // This reads into the object that has just failed. Had the first try left A behind, the second
    // would stop at A as a duplicate and the two messages would differ.
    fresh.BeginParse(c.text, "bad.txt");
    TextArt::Piece piece = TextArt::Piece::kMore;
    while (piece == TextArt::Piece::kMore) piece = fresh.ParseLines(1, &pieceError);
    EXPECT_EQ(piece, TextArt::Piece::kFailed) << c.text;
    EXPECT_EQ(pieceError, error) << c.text;
    EXPECT_FALSE(fresh.Parsing());
    EXPECT_TRUE(fresh.Images().empty()) << c.text;
  }
}

// A file read in pieces of any size gives what one Parse gives, and nothing of it shows until
// its end.
TEST_F(TextArtTest, AFileReadInPiecesMatchesOneParse) {
  // Nine lines with a comment, a derived picture, a part and an animation, so that the piece sizes
  // below break the file at different points, such as between the two rows of A.
  const std::string text =
      "palette test\n"
      "image A 2 2 pivot 0 1\n"
      "ab\n"
      "ba\n"
      "# a comment between pictures\n"
      "image B from A map ab flipx\n"
      "part C 1 1\n"
      "c\n"
      "animation Turn 0.2 once A B\n";
  std::string error;
  TextArt whole;
  ASSERT_TRUE(whole.LoadPalette("test", kPalette, "test.palette", &error));
  ASSERT_TRUE(whole.Parse(text, "one.txt", &error)) << error;
  for (std::size_t lines : {1u, 2u, 5u, 100u}) {
    TextArt pieces;
    ASSERT_TRUE(pieces.LoadPalette("test", kPalette, "test.palette", &error));
    pieces.BeginParse(text, "one.txt");
    int calls = 0;
    TextArt::Piece piece = TextArt::Piece::kMore;
    while (piece == TextArt::Piece::kMore) {
      // Checked before each call but the first: as long as more lines remain, the pictures already
      // read must stay hidden.
      if (calls++ > 0) {
        EXPECT_TRUE(pieces.Images().empty()) << lines;
      }
      piece = pieces.ParseLines(lines, &error);
    }
    ASSERT_EQ(piece, TextArt::Piece::kDone) << lines << ": " << error;
    // Nine lines divided by the piece size and rounded up: 9, 5, 2 and 1 calls for sizes 1, 2, 5
    // and 100. The call that reads the last line also reports the end, with no extra empty call.
    EXPECT_EQ(calls, static_cast<int>((9 + lines - 1) / lines)) << lines;
    ASSERT_EQ(pieces.Images().size(), whole.Images().size()) << lines;
    for (std::size_t i = 0; i < whole.Images().size(); ++i) {
      EXPECT_EQ(pieces.Images()[i].name, whole.Images()[i].name);
      EXPECT_EQ(pieces.Images()[i].pixels, whole.Images()[i].pixels);
      EXPECT_EQ(pieces.Images()[i].sprite, whole.Images()[i].sprite);
      EXPECT_FLOAT_EQ(pieces.Images()[i].pivotY, whole.Images()[i].pivotY);
    }
    ASSERT_EQ(pieces.Animations().size(), 1u);
    EXPECT_EQ(pieces.Animations()[0].frames, whole.Animations()[0].frames);
    // The next file sees this one's pictures.
    ASSERT_TRUE(pieces.Parse("palette test\nimage D from B\n", "two.txt", &error)) << error;
  }
}

// Adding the picture's size to an offset of 2147483647 would overflow an int, so the overlap must
// be found without that sum. In Far both copies of C miss A altogether. In Edge the one at (1, -1)
// lies above the picture and the one at (1, 1) replaces the last pixel.
TEST_F(TextArtTest, OverAtOffsetsNearTheIntLimitsPaintsOnlyTheOverlap) {
  std::string error;
  ASSERT_TRUE(
      art.Parse("palette test\n"
                "image A 2 2\nab\nba\n"
                "image C 1 1\nc\n"
                "image Far from A over C 2147483647 2147483647 over C -2147483648 0\n"
                "image Edge from A over C 1 -1 over C 1 1\n",
                "over.txt", &error))
      << error;
  EXPECT_EQ(Pixels("Far"), "abba");
  EXPECT_EQ(Pixels("Edge"), "abbc");
}

TEST_F(TextArtTest, ArtTooLargeInAllIsRefused) {
  // Each picture is within its side limit; together they would eat the memory.
  std::string text = "palette test\nimage A 1 1\na\npart Big from A repeat 1024 2048\n";
  // Big has 1024 * 2048 = 2097152 pixels, and four copies bring the total to over ten million. The
  // limit is on the sum, so plain copies count towards it too.
  for (int i = 0; i < 4; ++i) text += "part Copy" + std::to_string(i) + " from Big\n";
  std::string error;
  EXPECT_FALSE(art.Parse(text, "huge.txt", &error));
  EXPECT_NE(error.find("more than"), std::string::npos) << error;
  EXPECT_TRUE(art.Images().empty());
}

// A fault on one line is reported with its number, while a palette that holds no colours at all is
// reported with the file name alone.
TEST(TextArtPaletteTest, BrokenPalettesAreRefused) {
  const BrokenCase cases[] = {
      {"a #ff00\n", "p.palette:1:", "#RRGGBB"},
      {"a #ff0000\na #00ff00\n", "p.palette:2:", "twice"},
      {"ab #ff0000\n", "p.palette:1:", "one character"},
      {"a\n", "p.palette:1:", "no colour"},
      {". transparent\n", "p.palette", "no colours"},
  };
  for (const BrokenCase& c : cases) {
    TextArt art;
    std::string error;
    EXPECT_FALSE(art.LoadPalette("p", c.text, "p.palette", &error)) << c.text;
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " gave: " << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << c.text << " gave: " << error;
  }
  TextArt art;
  std::string error;
  // No palette was loaded into this object, so naming one in the art file is an error and not an
  // empty set of colours.
  EXPECT_FALSE(art.Parse("palette p\n", "art.txt", &error));
  EXPECT_NE(error.find("no palette"), std::string::npos) << error;
}

}  // namespace
}  // namespace bf
