/*
 * Builds the whole file in memory, a 44-byte header and then the samples, and writes it in one
 * call. Numbers go out byte by byte, so the result does not depend on the machine's byte order.
 */
#include "platform/audio/wav_writer.h"

#include <cstdio>

#include "platform/core/log.h"

namespace bf {
namespace {

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  // Lowest byte first: 44100 in four bytes becomes 44 AC 00 00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Byte by byte: GCC 12 at -O2 takes a ranged insert here for an overflow.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
  clip.Prepare();
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: the other 36 header bytes and the samples.
  PutLe(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, rate, 4);
  PutLe(out, rate * 2, 4);  // bytes per second
  PutLe(out, 2, 2);         // block align
  PutLe(out, 16, 2);        // bits per sample
  PutTag(out, "data");
  PutLe(out, dataBytes, 4);
  for (std::int16_t s : clip.samples) PutLe(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

bool WriteWav(const AudioClip& clip, const std::string& path) {
  const std::vector<std::uint8_t> bytes = EncodeWav(clip);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) LogError("wav", "cannot write " + path);
  return ok;
}

}  // namespace bf
