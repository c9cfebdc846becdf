#pragma once
// Writes stages as Tiled 1.8 JSON: every key Tiled needs to open and draw the map, one line per
// layer so a changed stage reads as a small diff.

#include <string>

#include "maps/stage_map.h"

namespace bf::maps {

class MapWriter {
 public:
  static std::string MapJson(const StageMap& map);
  /// The tileset beside the maps; its picture is the game's tiles.png.
  static std::string TilesetJson();
};

}  // namespace bf::maps
