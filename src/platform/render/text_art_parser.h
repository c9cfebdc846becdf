#pragma once
// The reading of art and palette files for TextArt: lines, words, and one parser per art file.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/text_art.h"

namespace bf::text_art {

struct Line {
  std::string_view text;
  int number = 0;
};

/// The lines of `text`, trailing blanks cut, numbered from 1.
std::vector<Line> SplitLines(std::string_view text);
/// The words of one line, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view line);
/// `s` in double quotes, for messages.
std::string Quote(std::string_view s);

/// A picture being built; pivot in pixels until the end. Sizes stay within kMaxSide, so a
/// product of two of them fits an int; sums and products with outside numbers are checked in
/// long long before they index.
struct Work {
  int w = 0, h = 0;
  std::string px;
  std::optional<float> pivotX, pivotY;
  char At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
  char& At(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
};

/// One Parse call: the pictures and animations of one file, kept apart until the file is whole.
class ArtFileParser {
 public:
  ArtFileParser(const TextArt& art, const std::array<bool, 128>& inPalette, std::size_t totalPixels,
                std::string_view fileName)
      : art_(art), inPalette_(inPalette), totalPixels_(totalPixels), fileName_(fileName) {}

  /// Reads the whole file; false with Error() set ("file:line: what") on the first fault.
  bool Run(std::string_view text);
  /// The same in pieces, for a caller that stops between lines: Begin, each line in order,
  /// then End; each false with Error() set, after which the parser is done with.
  bool Begin();
  bool ReadLine(const Line& line);
  bool End();
  const std::string& Error() const { return error_; }
  std::vector<TextArtImage>& Images() { return images_; }
  std::vector<TextArtAnimation>& Animations() { return animations_; }
  std::size_t FilePixels() const { return filePixels_; }

 private:
  class Tokens;
  using DirectiveFn = bool (ArtFileParser::*)(Tokens&);
  using OperationFn = bool (ArtFileParser::*)(Work&, Tokens&);
  struct Directive {
    std::string_view name;
    DirectiveFn run;
  };
  struct Operation {
    std::string_view name;
    OperationFn apply;
  };
  static const Directive kDirectives[];
  static const Operation kOperations[];

  bool Fail(const std::string& what) {
    error_ = std::string(fileName_) + ":" + std::to_string(lineNumber_) + ": " + what;
    return false;
  }
  const TextArtImage* Find(std::string_view name) const {
    for (const TextArtImage& image : images_) {
      if (image.name == name) return &image;
    }
    return art_.Find(name);
  }
  bool IsTransparent(char c) const {
    return (art_.Palette()[static_cast<unsigned char>(c) & 127] & 0xFFu) == 0;
  }
  bool InPalette(char c) const {
    return static_cast<unsigned char>(c) < 128 && inPalette_[static_cast<unsigned char>(c)];
  }

  bool ReadRow(std::string_view row);
  bool ReadDirective(Tokens& words);
  bool FirstLine(Tokens& words);
  bool Picture(Tokens& words, bool sprite);
  bool ReadImage(Tokens& words) { return Picture(words, true); }
  bool ReadPart(Tokens& words) { return Picture(words, false); }
  bool ReadAnimation(Tokens& words);
  bool ApplyOperations(Work& work, Tokens& words);
  bool Finish(Work& work, TextArtImage& image);

  bool Pivot(Work& work, Tokens& words);
  bool Map(Work& work, Tokens& words);
  bool FlipX(Work& work, Tokens& words);
  bool FlipY(Work& work, Tokens& words);
  bool Crop(Work& work, Tokens& words);
  bool Repeat(Work& work, Tokens& words);
  bool Slice(Work& work, Tokens& words);
  bool Over(Work& work, Tokens& words);
  bool Under(Work& work, Tokens& words);

  const TextArt& art_;
  const std::array<bool, 128>& inPalette_;
  const std::size_t totalPixels_;
  const std::string_view fileName_;
  std::vector<TextArtImage> images_;
  std::vector<TextArtAnimation> animations_;
  std::size_t filePixels_ = 0;
  int lineNumber_ = 0;
  bool sawPalette_ = false;
  // A drawn picture whose rows are being read.
  std::optional<TextArtImage> pending_;
  Work pendingWork_;
  int rowsRead_ = 0;
  std::vector<long long> numbers_;
  std::string error_;
};

}  // namespace bf::text_art
