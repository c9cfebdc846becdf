#pragma once
// An RGBA picture in memory: the atlas, a screenshot, a tileset.

#include <cstdint>
#include <vector>

namespace bf {

/// Pixels row by row from the top-left, four bytes each in the order R, G, B, A.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Image() = default;
  /// Clear (all zero) pixels.
  Image(int w, int h);
  std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

}  // namespace bf
