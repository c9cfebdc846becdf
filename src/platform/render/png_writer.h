#pragma once
// PNG files from RGBA pictures, deflated with zlib. Bytes may differ between zlib versions, so
// tools compare committed PNGs with their sources by decoded pixels (png_reader.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/image.h"

namespace bf {

/// How rows go into the deflate stream. Filtered suits pictures read once by tools; plain
/// (no filter) suits one read at every start on a phone, where undoing the filters costs more
/// than inflating, and flat pixel art deflates as small or smaller without them.
enum class PngRows { kFiltered, kPlain };

/// The PNG bytes of the picture (empty, logged, if deflate fails) (8-bit RGBA, each row's filter
/// picked by the usual smallest-sum rule unless `rows` is plain, deflate at its best level).
/// Same picture and zlib, same bytes.
std::vector<std::uint8_t> EncodePng(const Image& image, PngRows rows = PngRows::kFiltered);
/// Writes the picture as a PNG file; false (logged) when the file cannot be written.
bool WritePng(const Image& image, const std::string& path, PngRows rows = PngRows::kFiltered);
/// The PNG filter's guess of a byte from its left (a), upper (b) and upper-left (c) neighbours.
int PaethPredictor(int a, int b, int c);
/// CRC-32 as PNG chunks use it.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace bf
