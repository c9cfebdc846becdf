#pragma once
// Pixel art kept as text, one character per pixel, so people can edit and diff it.
//
// A palette file maps characters to colours, one per line ("k #171318 ink", ". transparent").
// An art file names its palette on its first directive and then holds named pictures:
//
//   palette brickfire
//   image Shell 4 6 pivot 2 3        a picture given pixel by pixel: 6 rows of 4 characters
//   .kk.
//   ...
//   part Treads-a 32 32              like image, but only a building block, not a sprite
//   image Tank1-1-a from Hull-a map yo oy over Treads-a
//   animation Tank1-1 0.08 loop Tank1-1-a Tank1-1-b
//
// A derived picture starts as a copy of an earlier one and applies its operations in order:
//   map AB CD ...     recolour: every A becomes B (pairs until the next word)
//   flipx, flipy      mirror
//   crop X Y W H      keep a rectangle
//   repeat NX NY      tile the picture NX by NY times
//   slice W H B       stretch to W x H keeping a border of B pixels (corners as they are)
//   over NAME [X Y]   paint NAME's opaque pixels on top, its top-left at (X, Y)
//   under NAME        paint the picture on top of NAME (same size)
//   pivot X Y         pivot in pixels from the top-left (default: the centre)
// Animations: "animation NAME SECONDS MODE FRAMES...", MODE is loop, once or end (once, then
// the animator's end event). Lines starting with "#" are comments.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/image.h"

namespace bf {

namespace text_art {
class ArtFileParser;
}

/// One picture of an art file, kept as palette characters.
struct TextArtImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::string pixels;   ///< width x height palette characters, row by row from the top
  float pivotX = 0.5f;  ///< fraction of the width from the left
  float pivotY = 0.5f;  ///< fraction of the height from the top
  bool sprite = true;   ///< false for a "part": used to build other pictures only
  std::string file;     ///< where it was defined, for messages
  int line = 0;
};

/// An animation as written in an art file; frames name sprites.
struct TextArtAnimation {
  std::string name;
  std::vector<std::string> frames;
  float frameTime = 0.1f;
  bool loop = true;
  bool endEvent = false;
};

/// Art files parsed against one shared palette. Files may use pictures of files parsed before.
class TextArt {
 public:
  TextArt();
  ~TextArt();
  TextArt(TextArt&&) noexcept;
  TextArt& operator=(TextArt&&) noexcept;
  /// A copy holds what was kept; a file still being read in pieces stays with the original.
  TextArt(const TextArt& other);
  TextArt& operator=(const TextArt& other);

  /// Reads the palette every art file must name. Returns false and fills `error` on a fault.
  bool LoadPalette(std::string_view name, std::string_view text, std::string_view fileName,
                   std::string* error);
  /// Parses one art file. On a fault nothing of the file is kept and `error` reads
  /// "file:line: what is wrong".
  bool Parse(std::string_view text, std::string_view fileName, std::string* error);

  /// What a piece of a file read in pieces says.
  enum class Piece { kMore, kDone, kFailed };
  /// Parse in pieces, for a start that hands the browser its frames between them: BeginParse
  /// takes the file, then each ParseLines reads up to `lines` more of its lines and says kMore
  /// until the end, where the file is kept or, as with Parse, left out with `error` set. One
  /// file at a time, and the TextArt stays where it is until the file has ended.
  void BeginParse(std::string text, std::string fileName);
  Piece ParseLines(std::size_t lines, std::string* error);
  bool Parsing() const { return piecewise_ != nullptr; }

  /// The picture of that name (sprite or part), or null.
  const TextArtImage* Find(std::string_view name) const;
  /// Every picture in definition order.
  const std::vector<TextArtImage>& Images() const { return images_; }
  const std::vector<TextArtAnimation>& Animations() const { return animations_; }
  const std::string& PaletteName() const { return paletteName_; }
  /// Palette colours as RGBA (alpha in the low byte); 0 for characters not in the palette.
  const std::array<std::uint32_t, 128>& Palette() const { return palette_; }
  /// Number of colours in the palette, transparent excluded.
  int PaletteSize() const { return paletteSize_; }

  /// The picture in colour.
  Image ToImage(const TextArtImage& art) const;
  /// Paints the picture into `target` with its top-left at (x, y); transparent pixels skipped.
  void Blit(const TextArtImage& art, Image& target, int x, int y) const;

 private:
  std::string paletteName_;
  std::array<std::uint32_t, 128> palette_{};
  std::array<bool, 128> inPalette_{};
  int paletteSize_ = 0;
  std::size_t totalPixels_ = 0;
  std::vector<TextArtImage> images_;
  std::vector<TextArtAnimation> animations_;
  struct Piecewise;
  std::unique_ptr<Piecewise> piecewise_;

  void Keep(text_art::ArtFileParser& parser);
};

}  // namespace bf
