#pragma once
// Writes stages as Tiled 1.8 JSON: every key Tiled needs to open and draw the map, one line per
// layer so a changed stage reads as a small diff.

#include <string>

#include "maps/stage_map.h"

namespace bf::maps {

class MapWriter {
 public:
  /// `properties`, when given, is the JSON array of Tiled map properties to keep with it.
  static std::string MapJson(const StageMap& map, const std::string& properties = "");
  /// The tileset beside the maps; its picture is the game's tiles.png.
  static std::string TilesetJson();
};

}  // namespace bf::maps
