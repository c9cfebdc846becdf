/*
 * Encodes a picture as a PNG in memory and, on request, writes it to disk. Each row is put behind
 * a filter byte, the rows are deflated as one stream, and the result is wrapped in chunks that
 * carry their own length and CRC. The CRC and the Paeth guess are shared with the decoder, so a
 * change to either affects both directions.
 */
#include "platform/render/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"

namespace bf {
namespace {

const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Divides by the CRC polynomial one bit at a time, lowest bit first. For n = 128, seven
      // shifts leave 1 and the eighth step gives 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC starts at the type, while the length written above counts the data alone.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

// Picks the neighbour closest to a + b - c. Ties go to a, then b, and this order must stay,
// because the decoder has to reach the same guess. For 10, 20 and 15 the estimate is 15, so c is
// returned.
int PaethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  const auto& table = CrcTable();
  // Inverting on the way in and out lets a call continue an earlier one: pass the previous result
  // as crc. Zero starts afresh.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

std::vector<std::uint8_t> EncodePng(const Image& image, PngRows rows) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBe32(header, static_cast<std::uint32_t>(image.width));
  PutBe32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter, no interlace
  PutChunk(out, "IHDR", header);

  // Each row behind the filter that leaves the smallest sum of signed bytes: flat art and
  // gradients both shrink to a few per cent.
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * image.height);
  std::array<std::vector<std::uint8_t>, 5> trial;
  for (auto& t : trial) t.resize(rowBytes);
  const std::vector<std::uint8_t> zeros(rowBytes, 0);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.rgba.data() + rowBytes * y;
    const std::uint8_t* up = y > 0 ? row - rowBytes : zeros.data();
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= 4 ? row[i - 4] : 0;
      const int b = up[i];
      const int c = i >= 4 ? up[i - 4] : 0;
      trial[0][i] = row[i];
      // Differences wrap modulo 256, and the decoder's addition wraps back: 5 - 250 is stored as
      // 11, and 11 + 250 gives 5 again.
      trial[1][i] = static_cast<std::uint8_t>(row[i] - a);
      trial[2][i] = static_cast<std::uint8_t>(row[i] - b);
      trial[3][i] = static_cast<std::uint8_t>(row[i] - (a + b) / 2);
      trial[4][i] = static_cast<std::uint8_t>(row[i] - PaethPredictor(a, b, c));
    }
    std::size_t best = 0;
    std::uint64_t bestSum = UINT64_MAX;
    const std::size_t filters = rows == PngRows::kPlain ? 1 : trial.size();
    for (std::size_t f = 0; f < filters; ++f) {
      std::uint64_t sum = 0;
      // Read as signed, 255 counts as 1, so small steps down cost as little as small steps up.
      for (const std::uint8_t v : trial[f])
        sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(v)));
      // On a tie the lower filter number stays, which keeps the output deterministic.
      if (sum < bestSum) {
        bestSum = sum;
        best = f;
      }
    }
    raw.push_back(static_cast<std::uint8_t>(best));
    raw.insert(raw.end(), trial[best].begin(), trial[best].end());
  }

  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> z(size);
  if (compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) !=
      Z_OK) {
    LogError("png", "deflate failed");
    return {};
  }
  z.resize(size);
  PutChunk(out, "IDAT", z);
  PutChunk(out, "IEND", {});
  return out;
}

bool WritePng(const Image& image, const std::string& path, PngRows rows) {
  const std::vector<std::uint8_t> bytes = EncodePng(image, rows);
  // Encoding comes before opening, so a failed deflate, already logged, leaves an existing file
  // untouched.
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) LogError("png", "cannot write " + path);
  return ok;
}

}  // namespace bf
