// The map tools' rules: the Tiled skeleton, the layout checks and the tileset file.
// fuzz-seeds: assets/Maps/*.json assets/Maps/*.tsj

#include <cstddef>
#include <cstdint>
#include <string>

#include "maps/map_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  bf::maps::StageMap map;
  // As check_maps does: the layout of a map whose skeleton holds.
  if (bf::maps::MapChecker::CheckText(text, map).empty()) {
    bf::maps::MapChecker::CheckLayout(map);
    bf::maps::MapChecker::Difficulty(map);
  }
  bf::maps::MapChecker::CheckTileset(text);
  return 0;
}
