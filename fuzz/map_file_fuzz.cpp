// The game's reading of a stage map file.
// fuzz-seeds: assets/Maps/*.json

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bf::MapFile map;
  std::string fault;
  bf::MapFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), 56, map, fault);
  return 0;
}
