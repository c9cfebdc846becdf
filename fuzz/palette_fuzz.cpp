// Palette files, and a picture drawn in every colour of one that loads.
// fuzz-seeds: assets/art/*.palette

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/text_art.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bf::TextArt art;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!art.LoadPalette("fuzz", text, "fuzz.palette", &error)) return 0;
  std::string row;
  for (int c = 33; c < 127; ++c) row += static_cast<char>(c);
  std::string picture =
      "palette fuzz\nimage All " + std::to_string(row.size()) + " 1\n" + row + "\n";
  if (art.Parse(picture, "fuzz.txt", &error)) art.ToImage(art.Images().front());
  return 0;
}
