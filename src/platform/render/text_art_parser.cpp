/*
 * Turns the text of one art file into pictures and animations, checking it line by line. The order
 * is Begin, ReadLine for the lines from first to last, then End; Run does this in one go. Between
 * lines the parser either expects a directive or, while pending_ is set, collects the pixel rows
 * of a picture. A derived picture is finished within its own line, by running operations on a
 * working copy of its source. Finished results gather in the parser's own lists, and the first
 * failure stops the reading.
 */
#include "platform/render/text_art_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace bf::text_art {
namespace {

// Big enough for the door halves, small enough that a typo cannot eat the memory.
constexpr int kMaxSide = 2048;
// All pictures together: about 16 MB as RGBA, far above the game's art, far below trouble.
constexpr std::size_t kMaxTotalPixels = std::size_t{4} << 20;

// The whole word must be a number that fits an int: "12" and "-5" pass, while "12px", "+5" and an
// empty word give nothing.
std::optional<int> ToInt(std::string_view word) {
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<float> ToFloat(std::string_view word) {
  // strtof needs a terminated string; words are short.
  std::string copy(word);
  char* end = nullptr;
  float value = std::strtof(copy.c_str(), &end);
  // strtof stops at the first character it cannot use, so end has to reach the end of the copy. It
  // also accepts "inf" and "nan", which the last test turns away.
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// The lines are views into text, which must outlive them. Blank lines are kept and counted, so the
// numbers fit error messages: "a\r\n\nb" gives "a" as 1, an empty line as 2 and "b" as 3. Dropping
// trailing blanks and '\r' makes files with Windows line ends read the same.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t start = 0;
  // A final newline ends the last line; it does not start an empty one.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    lines.push_back({line, ++number});
    start = end + 1;
  }
  return lines;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // Equal when the line ends in blanks, where no further word follows.
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

std::string Quote(std::string_view s) {
  // Appending, not "\"" + string: GCC 12 at -O2 warns about the latter for nothing.
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted += '"';
  quoted += s;
  quoted += '"';
  return quoted;
}

// The words of one line, read front to back.
class ArtFileParser::Tokens {
 public:
  explicit Tokens(std::vector<std::string_view> words) : words_(std::move(words)) {}
  bool Done() const { return next_ >= words_.size(); }
  // Reading past the end gives an empty view, which the number readers reject, so callers need no
  // bounds check first.
  std::string_view Peek(std::size_t ahead = 0) const {
    return next_ + ahead < words_.size() ? words_[next_ + ahead] : std::string_view{};
  }
  std::string_view Take() { return Done() ? std::string_view{} : words_[next_++]; }
  // A word that is not a number stays unread, so the caller can still treat it as something else.
  std::optional<int> TakeInt() {
    auto value = ToInt(Peek());
    if (value) ++next_;
    return value;
  }
  std::optional<float> TakeFloat() {
    auto value = ToFloat(Peek());
    if (value) ++next_;
    return value;
  }
  /// `count` whole numbers, or none taken.
  bool TakeInts(std::size_t count, std::vector<long long>& out) {
    out.clear();
    for (std::size_t k = 0; k < count; ++k) {
      auto value = ToInt(Peek(k));
      if (!value) return false;
      // Widened to long long so that later sums and products, such as x0 + w in Crop or the new
      // width in Repeat, cannot overflow before they are checked.
      out.push_back(*value);
    }
    next_ += count;
    return true;
  }
  std::size_t Size() const { return words_.size(); }
  std::string_view operator[](std::size_t i) const { return words_[i]; }

 private:
  std::vector<std::string_view> words_;
  std::size_t next_ = 0;
};

// "palette" is not listed because FirstLine handles it before this table is searched; a second
// palette line is therefore an unknown directive.
const ArtFileParser::Directive ArtFileParser::kDirectives[] = {
    {"image", &ArtFileParser::ReadImage},
    {"part", &ArtFileParser::ReadPart},
    {"animation", &ArtFileParser::ReadAnimation},
};

// A new operation needs an entry here and its name in the message of ApplyOperations. The name
// must not be two characters long, since Map takes any such word as a pair.
const ArtFileParser::Operation ArtFileParser::kOperations[] = {
    {"map", &ArtFileParser::Map},       {"flipx", &ArtFileParser::FlipX},
    {"flipy", &ArtFileParser::FlipY},   {"crop", &ArtFileParser::Crop},
    {"repeat", &ArtFileParser::Repeat}, {"slice", &ArtFileParser::Slice},
    {"over", &ArtFileParser::Over},     {"under", &ArtFileParser::Under},
    {"pivot", &ArtFileParser::Pivot},
};

bool ArtFileParser::Run(std::string_view text) {
  if (!Begin()) return false;
  for (const Line& line : SplitLines(text)) {
    if (!ReadLine(line)) return false;
  }
  return End();
}

bool ArtFileParser::Begin() {
  if (art_.PaletteName().empty()) return Fail("no palette loaded before the art");
  return true;
}

bool ArtFileParser::ReadLine(const Line& line) {
  lineNumber_ = line.number;
  // Tested before blank lines and comments are skipped: inside a picture an empty line or one
  // starting with '#' counts as a row and has to pass the row checks.
  if (pending_) return ReadRow(line.text);
  Tokens words(Words(line.text));
  if (words.Done() || words.Peek().front() == '#') return true;
  return ReadDirective(words);
}

bool ArtFileParser::End() {
  if (pending_) {
    // Points the message at the line that opened the picture, where its height was given, instead
    // of the last line read.
    lineNumber_ = pending_->line;
    return Fail(Quote(pending_->name) + " needs " + std::to_string(pendingWork_.h) +
                " rows; the file ends after " + std::to_string(rowsRead_));
  }
  // Reached by a file that is empty or holds nothing but blank lines and comments.
  if (!sawPalette_) {
    lineNumber_ = 1;
    return Fail("an art file starts with \"palette " + art_.PaletteName() + "\"");
  }
  return true;
}

bool ArtFileParser::ReadRow(std::string_view row) {
  // Trailing blanks were already cut by SplitLines, so they do not count towards the width.
  if (static_cast<long long>(row.size()) != pendingWork_.w) {
    return Fail("row " + std::to_string(rowsRead_ + 1) + " of " + Quote(pending_->name) + " is " +
                std::to_string(row.size()) + " characters; the picture is " +
                std::to_string(pendingWork_.w) + " wide");
  }
  for (std::size_t x = 0; x < row.size(); ++x) {
    if (!InPalette(row[x])) {
      return Fail(std::string("character '") + row[x] + "' (column " + std::to_string(x + 1) +
                  ") is not in palette " + art_.PaletteName());
    }
  }
  pendingWork_.px.append(row);
  // Counts the row just appended: for a height of 6, the sixth row makes 6 < 6 false and the
  // picture is finished.
  if (++rowsRead_ < pendingWork_.h) return true;
  if (!Finish(pendingWork_, *pending_)) return false;
  // Sends the next line back to the directives.
  pending_.reset();
  return true;
}

bool ArtFileParser::ReadDirective(Tokens& words) {
  // Until the palette line has been seen, whatever comes after blank lines and comments must be
  // that line.
  if (!sawPalette_) return FirstLine(words);
  const std::string_view name = words.Take();
  for (const Directive& directive : kDirectives) {
    if (directive.name == name) return (this->*directive.run)(words);
  }
  return Fail("unknown directive " + Quote(name) + "; expected image, part or animation");
}

bool ArtFileParser::FirstLine(Tokens& words) {
  const std::string& palette = art_.PaletteName();
  if (words.Size() != 2 || words[0] != "palette") {
    return Fail("an art file starts with \"palette " + palette + "\"");
  }
  if (words[1] != palette) {
    return Fail("palette " + Quote(words[1]) + " is not the game's palette " + Quote(palette) +
                "; all art shares one palette");
  }
  sawPalette_ = true;
  return true;
}

// Serves both image and part. The "from" form builds the picture at once; the form with a size
// leaves it in pending_, and the following lines supply its pixels. The picture enters images_ in
// Finish, so its own line cannot use it as a source.
bool ArtFileParser::Picture(Tokens& words, bool sprite) {
  const std::string_view directive = sprite ? "image" : "part";
  if (words.Size() < 3) return Fail(std::string(directive) + " needs a name and a size");
  const std::string_view name = words.Take();
  if (Find(name)) return Fail("picture " + Quote(name) + " is defined twice");
  TextArtImage image;
  image.name = std::string(name);
  image.sprite = sprite;
  image.file = std::string(fileName_);
  image.line = lineNumber_;
  Work work;
  if (words.Peek() == "from") {
    words.Take();
    const std::string_view sourceName = words.Take();
    const TextArtImage* source = Find(sourceName);
    if (!source) {
      return Fail("unknown picture " + Quote(sourceName) +
                  " (a picture must be defined before it is used)");
    }
    // The source's pivot is not taken over: without a pivot operation the derived picture gets the
    // centre.
    work.w = source->width;
    work.h = source->height;
    work.px = source->pixels;
    return ApplyOperations(work, words) && Finish(work, image);
  }
  auto w = words.TakeInt();
  auto h = words.TakeInt();
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) {
    return Fail(std::string(directive) + " " + Quote(name) +
                " needs a width and a height from 1 to " + std::to_string(kMaxSide) +
                ", or \"from PICTURE\"");
  }
  work.w = *w;
  work.h = *h;
  work.px.reserve(static_cast<std::size_t>(*w) * *h);
  while (!words.Done()) {
    if (words.Peek() != "pivot") {
      return Fail("after the size only \"pivot X Y\" may follow, not " + Quote(words.Peek()));
    }
    words.Take();
    if (!Pivot(work, words)) return false;
  }
  // From here on ReadLine passes lines to ReadRow until the height is reached.
  pending_ = std::move(image);
  pendingWork_ = std::move(work);
  rowsRead_ = 0;
  return true;
}

bool ArtFileParser::ReadAnimation(Tokens& words) {
  // The five words are the directive, name, time, mode and one frame, so an accepted animation has
  // at least one frame.
  if (words.Size() < 5) return Fail("animation needs NAME SECONDS MODE and frames");
  TextArtAnimation animation;
  animation.name = std::string(words.Take());
  // Looks through this file's animations and those of files kept earlier; std::cref lets the list
  // refer to both vectors without copying them.
  for (const auto& list : {std::cref(animations_), std::cref(art_.Animations())}) {
    for (const TextArtAnimation& a : list.get()) {
      if (a.name == animation.name) {
        return Fail("animation " + Quote(animation.name) + " is defined twice");
      }
    }
  }
  // Kept for the message, since TakeFloat moves past the word when it is a number, even one out of
  // range.
  const std::string_view secondsWord = words.Peek();
  auto seconds = words.TakeFloat();
  if (!seconds || !(*seconds > 0 && *seconds <= 60)) {
    return Fail("frame time " + Quote(secondsWord) + " must be seconds above 0");
  }
  animation.frameTime = *seconds;
  const std::string_view mode = words.Take();
  if (mode == "loop") {
    animation.loop = true;
  } else if (mode == "once" || mode == "end") {
    animation.loop = false;
    animation.endEvent = mode == "end";
  } else {
    return Fail("animation mode " + Quote(mode) + " must be loop, once or end");
  }
  while (!words.Done()) {
    const std::string_view frameName = words.Take();
    const TextArtImage* frame = Find(frameName);
    // Parts are refused as frames because they are building blocks, not sprites.
    if (!frame || !frame->sprite) {
      return Fail("frame " + Quote(frameName) + " of animation " + Quote(animation.name) +
                  " is not a sprite defined before it");
    }
    animation.frames.emplace_back(frameName);
  }
  animations_.push_back(std::move(animation));
  return true;
}

// Works from left to right, each operation on the result of the one before, so order matters. For
// the single row "abcd", "crop 0 0 2 1 flipx" gives "ba", while "flipx crop 0 0 2 1" gives "dc".
// An operation takes its own arguments, so the next word must again be an operation name.
bool ArtFileParser::ApplyOperations(Work& work, Tokens& words) {
  while (!words.Done()) {
    const std::string_view name = words.Take();
    const Operation* found = nullptr;
    for (const Operation& operation : kOperations) {
      if (operation.name == name) found = &operation;
    }
    if (!found) {
      return Fail("unknown operation " + Quote(name) +
                  "; expected map, flipx, flipy, crop, repeat, slice, over, under or pivot");
    }
    if (!(this->*found->apply)(work, words)) return false;
  }
  return true;
}

bool ArtFileParser::Finish(Work& work, TextArtImage& image) {
  // The final size is what counts, not the sizes in between; parts count like sprites.
  filePixels_ += static_cast<std::size_t>(work.w) * work.h;
  // totalPixels_ covers earlier files and filePixels_ this one. A single 2048 x 2048 picture has
  // 4194304 pixels, exactly the limit, and still passes when nothing else is held.
  if (totalPixels_ + filePixels_ > kMaxTotalPixels) {
    return Fail("with " + Quote(image.name) + " the art holds more than " +
                std::to_string(kMaxTotalPixels) + " pixels");
  }
  image.width = work.w;
  image.height = work.h;
  // Pivots are kept in pixels until the final size is known: "pivot 2 3" on a 4 x 6 picture
  // becomes 0.5 and 0.5. Flips and crops after the pivot operation do not move it.
  image.pivotX = work.pivotX ? *work.pivotX / work.w : 0.5f;
  image.pivotY = work.pivotY ? *work.pivotY / work.h : 0.5f;
  image.pixels = std::move(work.px);
  images_.push_back(std::move(image));
  return true;
}

bool ArtFileParser::Pivot(Work& work, Tokens& words) {
  auto x = words.TakeFloat();
  auto y = x ? words.TakeFloat() : std::nullopt;
  if (!x || !y) return Fail("pivot needs two numbers: pixels from the left and from the top");
  work.pivotX = *x;
  work.pivotY = *y;
  return true;
}

bool ArtFileParser::Map(Work& work, Tokens& words) {
  std::vector<std::string_view> pairs;
  // The first word that is not two characters long ends the pairs and is left for ApplyOperations.
  while (!words.Done() && words.Peek().size() == 2) {
    const std::string_view pair = words.Take();
    if (!InPalette(pair[0]) || !InPalette(pair[1])) {
      return Fail("map pair " + Quote(pair) + " uses a character not in palette " +
                  art_.PaletteName());
    }
    pairs.push_back(pair);
  }
  if (pairs.empty()) return Fail("map needs pairs of characters like \"yo\" (y becomes o)");
  // Pairs apply to the picture as it was before the map, so "ab ba" swaps.
  for (char& c : work.px) {
    for (std::string_view pair : pairs) {
      if (c == pair[0]) {
        c = pair[1];
        // Without this, "ab bc" would carry an a on to c instead of stopping at b. It also lets
        // the first of two pairs with the same source win.
        break;
      }
    }
  }
  return true;
}

bool ArtFileParser::FlipX(Work& work, Tokens&) {
  for (int y = 0; y < work.h; ++y) {
    // Going to half the width swaps each pair once; going on to the full width would swap them
    // back. With a width of 5, columns 0 and 4 and columns 1 and 3 change places and column 2
    // stays.
    for (int x = 0; x < work.w / 2; ++x) std::swap(work.At(x, y), work.At(work.w - 1 - x, y));
  }
  return true;
}

bool ArtFileParser::FlipY(Work& work, Tokens&) {
  // Half the height for the same reason: a middle row stays where it is.
  for (int y = 0; y < work.h / 2; ++y) {
    for (int x = 0; x < work.w; ++x) std::swap(work.At(x, y), work.At(x, work.h - 1 - y));
  }
  return true;
}

bool ArtFileParser::Crop(Work& work, Tokens& words) {
  std::vector<long long>& v = numbers_;
  if (!words.TakeInts(4, v)) return Fail("crop needs X Y W H");
  const long long x0 = v[0], y0 = v[1], w = v[2], h = v[3];
  // Keeps the copy below inside the picture: on a 4 x 4 picture "crop 1 1 3 3" just fits, while
  // "crop 2 0 3 4" fails because 2 + 3 is more than 4.
  if (x0 < 0 || y0 < 0 || w < 1 || h < 1 || x0 + w > work.w || y0 + h > work.h) {
    return Fail("crop " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(w) +
                " " + std::to_string(h) + " leaves the " + std::to_string(work.w) + " x " +
                std::to_string(work.h) + " picture");
  }
  std::string px;
  px.reserve(static_cast<std::size_t>(w * h));
  for (long long y = y0; y < y0 + h; ++y) {
    // Offsets use the old width, so work.w changes after the loop. On a picture 4 wide, "crop 1 1
    // 2 2" copies two characters from offset 5 and two from offset 9.
    px.append(work.px, static_cast<std::size_t>(y * work.w + x0), static_cast<std::size_t>(w));
  }
  work.w = static_cast<int>(w);
  work.h = static_cast<int>(h);
  work.px = std::move(px);
  return true;
}

bool ArtFileParser::Repeat(Work& work, Tokens& words) {
  std::vector<long long>& v = numbers_;
  if (!words.TakeInts(2, v)) return Fail("repeat needs NX NY");
  const long long w = work.w * v[0], h = work.h * v[1];
  if (v[0] < 1 || v[1] < 1 || w > kMaxSide || h > kMaxSide) {
    return Fail("repeat counts must be at least 1 and keep the picture within " +
                std::to_string(kMaxSide) + " pixels a side");
  }
  std::string px;
  px.reserve(static_cast<std::size_t>(w * h));
  for (long long y = 0; y < h; ++y) {
    for (long long x = 0; x < w; ++x) {
      // The remainder wraps back into the source: with a picture 3 wide, column 4 of the result
      // reads column 1.
      px.push_back(work.At(static_cast<int>(x % work.w), static_cast<int>(y % work.h)));
    }
  }
  work.w = static_cast<int>(w);
  work.h = static_cast<int>(h);
  work.px = std::move(px);
  return true;
}

bool ArtFileParser::Slice(Work& work, Tokens& words) {
  std::vector<long long>& v = numbers_;
  if (!words.TakeInts(3, v)) return Fail("slice needs W H BORDER");
  const long long w = v[0], h = v[1], b = v[2];
  // A source middle of at least one pixel keeps the remainder below from dividing by zero, and a
  // new size of at least two borders keeps the borders from overlapping.
  if (b < 0 || 2 * b >= work.w || 2 * b >= work.h || w < 2 * b || h < 2 * b || w < 1 || h < 1 ||
      w > kMaxSide || h > kMaxSide) {
    return Fail("slice border " + std::to_string(b) + " must leave a middle in the " +
                std::to_string(work.w) + " x " + std::to_string(work.h) +
                " picture and fit the new size");
  }
  // With b below half of both sizes every source index below lands inside the picture.
  const int border = static_cast<int>(b);
  // Maps a position in the new picture to one in the old, for one axis. The middle is tiled, not
  // scaled: from 6 to 10 pixels with border 2, positions 0 and 1 stay, 2 to 7 read 2, 3, 2, 3, 2,
  // 3, and 8 and 9 read 4 and 5.
  auto source = [border](int d, int size, int srcSize) {
    if (d < border) return d;
    if (d >= size - border) return srcSize - (size - d);
    return border + (d - border) % (srcSize - 2 * border);
  };
  const int nw = static_cast<int>(w), nh = static_cast<int>(h);
  std::string px;
  px.reserve(static_cast<std::size_t>(nw) * nh);
  for (int y = 0; y < nh; ++y) {
    for (int x = 0; x < nw; ++x) {
      px.push_back(work.At(source(x, nw, work.w), source(y, nh, work.h)));
    }
  }
  work.w = nw;
  work.h = nh;
  work.px = std::move(px);
  return true;
}

bool ArtFileParser::Over(Work& work, Tokens& words) {
  const std::string_view name = words.Take();
  if (name.empty()) return Fail("over needs the name of a picture");
  const TextArtImage* other = Find(name);
  if (!other) {
    return Fail("unknown picture " + Quote(name) +
                " (a picture must be defined before it is used)");
  }
  long long ox = 0, oy = 0;
  // The offset may be left out; no operation name reads as a number, so a number here must be X.
  if (ToInt(words.Peek())) {
    ox = *words.TakeInt();
    auto y = words.TakeInt();
    if (!y) return Fail("over NAME X Y needs both X and Y");
    oy = *y;
  }
  // Only the overlap is painted; in long long an offset near the int limits cannot wrap.
  const long long fromX = std::max(0LL, -ox), toX = std::min<long long>(other->width, work.w - ox);
  const long long fromY = std::max(0LL, -oy), toY = std::min<long long>(other->height, work.h - oy);
  // A picture 4 wide laid at X = -1 over one 3 wide runs from column 1 up to 4, so its columns 1
  // to 3 land on 0 to 2. Without an overlap the upper bound does not exceed the lower one and
  // nothing is painted.
  for (long long y = fromY; y < toY; ++y) {
    for (long long x = fromX; x < toX; ++x) {
      const char c = other->pixels[static_cast<std::size_t>(y * other->width + x)];
      if (!IsTransparent(c)) work.At(static_cast<int>(ox + x), static_cast<int>(oy + y)) = c;
    }
  }
  return true;
}

bool ArtFileParser::Under(Work& work, Tokens& words) {
  const std::string_view name = words.Take();
  if (name.empty()) return Fail("under needs the name of a picture");
  const TextArtImage* other = Find(name);
  if (!other) {
    return Fail("unknown picture " + Quote(name) +
                " (a picture must be defined before it is used)");
  }
  // Equal sizes let one index stand for the same pixel in both pictures below.
  if (other->width != work.w || other->height != work.h) {
    return Fail("under " + Quote(other->name) + ": it is " + std::to_string(other->width) + " x " +
                std::to_string(other->height) + ", this picture " + std::to_string(work.w) + " x " +
                std::to_string(work.h));
  }
  // Starts from a copy, since the named picture must stay unchanged for later use. This picture's
  // own pixels then go on top, and the other one shows where they are transparent.
  std::string px = other->pixels;
  for (std::size_t p = 0; p < px.size(); ++p) {
    if (!IsTransparent(work.px[p])) px[p] = work.px[p];
  }
  work.px = std::move(px);
  return true;
}

}  // namespace bf::text_art
