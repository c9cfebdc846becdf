/*
 * Holds one palette and the pictures and animations accepted from art files, and turns pictures
 * into RGBA pixels. LoadPalette has to come first, since parsing fails while the palette has no
 * name. A file is then read whole by Parse or in pieces by BeginParse and ParseLines. Both ways
 * run an ArtFileParser that collects its own results, and Keep moves them in once the entire file
 * has passed, so a faulty file leaves nothing behind.
 */
#include "platform/render/text_art.h"

#include <algorithm>
#include <charconv>

#include "platform/render/text_art_parser.h"

namespace bf {

using text_art::ArtFileParser;
using text_art::Line;
using text_art::Quote;
using text_art::SplitLines;
using text_art::Words;

// The file read in pieces, with its lines cut once: the views point into `text`, which stays put
// on the heap.
struct TextArt::Piecewise {
  std::string text;
  std::string fileName;
  std::vector<Line> lines;
  // Index of the next line to parse; while it is 0, ParseLines still has to run the parser's
  // Begin.
  std::size_t next = 0;
  std::unique_ptr<ArtFileParser> parser;
};

TextArt::TextArt() = default;
TextArt::~TextArt() = default;
TextArt::TextArt(TextArt&&) noexcept = default;
TextArt& TextArt::operator=(TextArt&&) noexcept = default;
TextArt::TextArt(const TextArt& other)
    : paletteName_(other.paletteName_),
      palette_(other.palette_),
      inPalette_(other.inPalette_),
      paletteSize_(other.paletteSize_),
      totalPixels_(other.totalPixels_),
      images_(other.images_),
      animations_(other.animations_) {}
TextArt& TextArt::operator=(const TextArt& other) {
  // The copy is complete before it is moved in, so an exception while copying leaves this object
  // as it was. A read in progress here is dropped, because the copy's piecewise_ is null.
  if (this != &other) *this = TextArt(other);
  return *this;
}

bool TextArt::LoadPalette(std::string_view name, std::string_view text, std::string_view fileName,
                          std::string* error) {
  // Filled locally and assigned to the members after the last line, so a faulty palette leaves the
  // earlier one in force.
  std::array<std::uint32_t, 128> colours{};
  std::array<bool, 128> known{};
  int count = 0;
  for (const Line& line : SplitLines(text)) {
    auto fail = [&](const std::string& what) {
      if (error) *error = std::string(fileName) + ":" + std::to_string(line.number) + ": " + what;
      return false;
    };
    std::vector<std::string_view> words = Words(line.text);
    if (words.empty() || words[0].front() == '#') continue;
    // What passes is '!' to '~', so the character can index the 128-entry tables directly.
    if (words[0].size() != 1 || static_cast<unsigned char>(words[0][0]) > 126 ||
        words[0][0] <= ' ') {
      return fail("a palette line starts with one character, then a colour; got " +
                  Quote(words[0]));
    }
    const char c = words[0][0];
    if (known[c]) return fail(std::string("character '") + c + "' is in the palette twice");
    if (words.size() < 2) return fail(std::string("character '") + c + "' has no colour");
    std::uint32_t rgba = 0;
    if (words[1] == "transparent") {
      rgba = 0;
    } else {
      std::string_view hex = words[1];
      if (hex.front() == '#') hex.remove_prefix(1);
      unsigned value = 0;
      auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
      if ((hex.size() != 6 && hex.size() != 8) || ec != std::errc() ||
          end != hex.data() + hex.size()) {
        return fail("colour " + Quote(words[1]) + " is not #RRGGBB, #RRGGBBAA or transparent");
      }
      // Six digits get full alpha, so 171318 becomes 0x171318FF; eight digits already end in their
      // alpha.
      rgba = hex.size() == 6 ? (value << 8) | 0xFFu : value;
      ++count;
    }
    known[c] = true;
    colours[c] = rgba;
  }
  // Transparent entries do not add to count, so a palette made of nothing else is refused too.
  if (count == 0) {
    if (error) *error = std::string(fileName) + ": the palette has no colours";
    return false;
  }
  paletteName_ = std::string(name);
  palette_ = colours;
  inPalette_ = known;
  paletteSize_ = count;
  return true;
}

const TextArtImage* TextArt::Find(std::string_view name) const {
  for (const TextArtImage& image : images_) {
    if (image.name == name) return &image;
  }
  return nullptr;
}

bool TextArt::Parse(std::string_view text, std::string_view fileName, std::string* error) {
  // The running total goes in so that the parser's pixel limit spans the files kept so far.
  ArtFileParser parser(*this, inPalette_, totalPixels_, fileName);
  if (!parser.Run(text)) {
    if (error) *error = parser.Error();
    return false;
  }
  Keep(parser);
  return true;
}

void TextArt::BeginParse(std::string text, std::string fileName) {
  piecewise_ = std::make_unique<Piecewise>();
  Piecewise& file = *piecewise_;
  file.text = std::move(text);
  file.fileName = std::move(fileName);
  file.lines = SplitLines(file.text);
  file.parser = std::make_unique<ArtFileParser>(*this, inPalette_, totalPixels_, file.fileName);
}

// A file of 250 lines read 100 at a time answers kMore twice and ends on the third call, which
// also runs End and keeps the results. With no file begun the answer is kDone.
TextArt::Piece TextArt::ParseLines(std::size_t lines, std::string* error) {
  if (!piecewise_) return Piece::kDone;
  Piecewise& file = *piecewise_;
  ArtFileParser& parser = *file.parser;
  bool ok = file.next > 0 || parser.Begin();
  const std::size_t end = std::min(file.lines.size(), file.next + lines);
  while (ok && file.next < end) ok = parser.ReadLine(file.lines[file.next++]);
  if (ok && file.next < file.lines.size()) return Piece::kMore;
  if (ok) ok = parser.End();
  if (ok) {
    Keep(parser);
  } else if (error) {
    *error = parser.Error();
  }
  // Done on success and failure alike, so Parsing() turns false; the parser goes with it, which is
  // why results and error are taken out above.
  piecewise_.reset();
  return ok ? Piece::kDone : Piece::kFailed;
}

void TextArt::Keep(ArtFileParser& parser) {
  totalPixels_ += parser.FilePixels();
  for (TextArtImage& image : parser.Images()) images_.push_back(std::move(image));
  for (TextArtAnimation& animation : parser.Animations())
    animations_.push_back(std::move(animation));
}

Image TextArt::ToImage(const TextArtImage& art) const {
  Image image(art.width, art.height);
  Blit(art, image, 0, 0);
  return image;
}

void TextArt::Blit(const TextArtImage& art, Image& target, int x0, int y0) const {
  for (int y = 0; y < art.height; ++y) {
    const int ty = y0 + y;
    if (ty < 0 || ty >= target.height) continue;
    for (int x = 0; x < art.width; ++x) {
      const int tx = x0 + x;
      if (tx < 0 || tx >= target.width) continue;
      const char c = art.pixels[static_cast<std::size_t>(y) * art.width + x];
      const std::uint32_t rgba = palette_[static_cast<unsigned char>(c) & 127];
      // Alpha 0 leaves the target pixel as it is. Any other alpha replaces the pixel without
      // blending, alpha byte included.
      if ((rgba & 0xFFu) == 0) continue;
      std::uint8_t* p = target.At(tx, ty);
      p[0] = static_cast<std::uint8_t>(rgba >> 24);
      p[1] = static_cast<std::uint8_t>(rgba >> 16);
      p[2] = static_cast<std::uint8_t>(rgba >> 8);
      p[3] = static_cast<std::uint8_t>(rgba);
    }
  }
}

}  // namespace bf
