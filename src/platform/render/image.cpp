#include "platform/render/image.h"

#include <algorithm>
#include <cstddef>

namespace bf {

Image::Image(int w, int h) : width(w), height(h) {
  // Built for size (the web build), a vector's own fill costs a call per byte: the atlas took
  // milliseconds. Copied from a block of zeros it is a memcpy a block.
  static constexpr std::uint8_t kZeros[4096] = {};
  const std::size_t size = static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0) * 4;
  rgba.reserve(size);
  while (rgba.size() < size) {
    rgba.insert(rgba.end(), kZeros, kZeros + std::min(sizeof kZeros, size - rgba.size()));
  }
}

}  // namespace bf
