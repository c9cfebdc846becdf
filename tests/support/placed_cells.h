#pragma once
// Which grid cells a map file places a block on, by the game's rule: every brick code, steel and
// water on even cells, trees on even cells; the RockProtect layer places nothing of its own.

#include <cstddef>
#include <cstdint>

#include "battle/map_file.h"
#include "maps/tile_codes.h"

namespace bf::test {

// Calls visit(row, col, code) for each placed cell, layer by layer.
template <typename Visit>
void ForEachPlacedCell(const MapFile& map, Visit visit) {
  for (const MapLayer& layer : map.layers) {
    if (layer.name == "RockProtect") continue;
    for (int r = 0; r < map.height; ++r) {
      for (int c = 0; c < map.width; ++c) {
        const std::uint32_t code = layer.data[static_cast<std::size_t>(c + r * map.width)];
        const bool even = r % 2 == 0 && c % 2 == 0;
        const bool placed =
            layer.name == "Tree"
                ? even && code >= 1
                : TileCodes::IsBrick(code) ||
                      (even && (TileCodes::IsSteel(code) || TileCodes::IsWater(code)));
        if (placed) visit(r, c, code);
      }
    }
  }
}

}  // namespace bf::test
