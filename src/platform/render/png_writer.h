#pragma once
// PNG files from RGBA pictures, with no library: stored deflate blocks, so the same picture
// always gives the same bytes (tools compare committed PNGs against their sources).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/image.h"

namespace bf {

/// The PNG bytes of the picture (8-bit RGBA, no compression). Same picture, same bytes.
std::vector<std::uint8_t> EncodePng(const Image& image);
/// Writes the picture as a PNG file; false (logged) when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);
/// CRC-32 as PNG chunks use it.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace bf
