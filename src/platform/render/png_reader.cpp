/*
 * Decodes a PNG held in memory, in two stages. The first walks the chunks, checks each one's
 * bounds and CRC, takes the size from the header and gathers the compressed data. The second
 * inflates that data into rows, each led by a filter byte, and undoes the filters from the top row
 * down. A failure at any point returns no picture and, if the caller asked for it, a reason.
 */
#include "platform/render/png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/render/png_writer.h"

namespace bf {
namespace {

std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

std::optional<Image> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<Image> DecodePng(std::string_view bytes, std::string* error) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 8 || std::memcmp(data, kSignature, 8) != 0) return Fail(error, "not a PNG");
  // No picture of ours is near this; a header claiming more is not one of ours.
  constexpr std::uint32_t kMaxSide = 8192;
  std::uint32_t width = 0, height = 0;
  std::vector<unsigned char> deflated;
  bool ended = false;
  for (std::size_t at = 8; !ended;) {
    // A chunk takes 12 bytes besides its body: length, type and CRC, four each. The offset never
    // passes the end, because the next check bounds the step, so these unsigned subtractions
    // cannot wrap.
    if (bytes.size() - at < 12) return Fail(error, "a chunk runs past the end");
    const std::uint32_t length = Be32(data + at);
    if (length > bytes.size() - at - 12) return Fail(error, "a chunk runs past the end");
    const unsigned char* type = data + at + 4;
    const unsigned char* body = type + 4;
    // The CRC covers the type and the body but not the length, hence length + 4.
    if (Crc32(type, length + 4) != Be32(body + length))
      return Fail(error, "a chunk's CRC is wrong");
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length != 13) return Fail(error, "a broken header");
      width = Be32(body);
      height = Be32(body + 4);
      if (body[8] != 8 || body[9] != 6 || body[12] != 0) {
        return Fail(error, "not 8-bit RGBA without interlace");
      }
      // The limit also keeps the sizes below small: 8192 x 8192 needs 32769 * 8192 bytes, about
      // 268 million, which fits a 32-bit size_t.
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        return Fail(error, "a picture size out of range");
      }
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // One zlib stream may be split over several IDAT chunks, so they are joined before
      // inflating.
      deflated.insert(deflated.end(), body, body + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    }
    at += 12 + length;
  }
  // The header check refuses a zero width, so zero here means that no IHDR was met.
  if (width == 0) return Fail(error, "no header");

  const std::size_t rowBytes = std::size_t{width} * 4;
  // Left unset: inflating fills every byte or the picture is refused (a vector would set each
  // byte first, a call a byte when built for size).
  const std::size_t rawSize = (rowBytes + 1) * height;
  const std::unique_ptr<unsigned char[]> raw(new unsigned char[rawSize]);
  uLongf size = static_cast<uLongf>(rawSize);
  // On entry size is the room in raw, afterwards the bytes written. Too much data makes uncompress
  // fail; too little shows in size.
  if (uncompress(raw.get(), &size, deflated.data(), static_cast<uLong>(deflated.size())) != Z_OK ||
      size != rawSize) {
    return Fail(error, "the pixels do not inflate to the picture's size");
  }

  Image image(static_cast<int>(width), static_cast<int>(height));
  for (std::uint32_t y = 0; y < height; ++y) {
    const unsigned char filter = raw[y * (rowBytes + 1)];
    const unsigned char* in = &raw[y * (rowBytes + 1) + 1];
    std::uint8_t* row = image.rgba.data() + rowBytes * y;
    // Filters refer to decoded bytes, so up points into the finished picture, not into raw.
    const std::uint8_t* up = y > 0 ? row - rowBytes : nullptr;
    if (filter > 4) return Fail(error, "an unknown row filter");
    // One loop a filter: a choice made per byte costs a browser's start a frame or two. The
    // first pixel of a row has nothing on its left.
    const std::size_t first = std::min<std::size_t>(4, rowBytes);
    switch (filter) {
      case 0:
        std::copy_n(in, rowBytes, row);
        break;
      case 1:
        std::copy_n(in, first, row);
        for (std::size_t i = 4; i < rowBytes; ++i) row[i] = std::uint8_t(in[i] + row[i - 4]);
        break;
      case 2:
        if (!up) {
          std::copy_n(in, rowBytes, row);
          break;
        }
        for (std::size_t i = 0; i < rowBytes; ++i) row[i] = std::uint8_t(in[i] + up[i]);
        break;
      case 3:
        for (std::size_t i = 0; i < first; ++i) row[i] = std::uint8_t(in[i] + (up ? up[i] : 0) / 2);
        for (std::size_t i = 4; i < rowBytes; ++i) {
          // The sum is taken as int and only the final result wraps to a byte: left 200 and up 101
          // average to 150, and an input of 120 gives 270, stored as 14.
          row[i] = std::uint8_t(in[i] + (row[i - 4] + (up ? up[i] : 0)) / 2);
        }
        break;
      default:
        if (!up) {  // Paeth with nothing above is the left neighbour
          std::copy_n(in, first, row);
          for (std::size_t i = 4; i < rowBytes; ++i) row[i] = std::uint8_t(in[i] + row[i - 4]);
          break;
        }
        // With left and upper-left both zero, the Paeth guess is the byte above.
        for (std::size_t i = 0; i < first; ++i) row[i] = std::uint8_t(in[i] + up[i]);
        for (std::size_t i = 4; i < rowBytes; ++i) {
          row[i] = std::uint8_t(in[i] + PaethPredictor(row[i - 4], up[i], up[i - 4]));
        }
        break;
    }
  }
  return image;
}

}  // namespace bf
