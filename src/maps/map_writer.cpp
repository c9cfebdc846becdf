/*
 * Builds the map and tileset files as text by joining fixed JSON pieces with the stage's codes,
 * without a JSON library, which keeps key order and line breaks under control. The 56 x 56 size is
 * spelled out in the literals and has to agree with kMapCells, the number of codes written per
 * layer.
 */
#include "maps/map_writer.h"

namespace bf::maps {

std::string MapWriter::MapJson(const StageMap& map, const std::string& properties) {
  std::string out =
      "{\"type\":\"map\",\"version\":\"1.8\",\"tiledversion\":\"1.8.2\",\n"
      " \"orientation\":\"orthogonal\",\"renderorder\":\"right-down\",\n"
      " \"width\":56,\"height\":56,\"tilewidth\":8,\"tileheight\":8,\n"
      " \"infinite\":false,\"nextlayerid\":4,\"nextobjectid\":1,\"compressionlevel\":-1,\n"
      " \"tilesets\":[{\"firstgid\":1,\"source\":\"tiles.tsj\"}],\n";
  // Pasted in unescaped, so the caller must pass finished JSON; an empty string leaves the key
  // out.
  if (!properties.empty()) out += " \"properties\":" + properties + ",\n";
  out += " \"layers\":[\n";
  for (int l = 0; l < 3; ++l) {
    out += "  {\"id\":" + std::to_string(l + 1) + ",\"name\":\"" + kLayerNames[l] +
           "\",\"type\":\"tilelayer\",\"width\":56,\"height\":56,"
           "\"x\":0,\"y\":0,\"opacity\":1,\"visible\":true,\"data\":[";
    for (int i = 0; i < kMapCells; ++i) {
      if (i > 0) out += ',';
      out += std::to_string(map.layers[l][i]);
    }
    // The first two layers end with a comma; the last one also closes the layer list and the map,
    // so the loop count and this test must change together.
    out += l < 2 ? "]},\n" : "]}]}\n";
  }
  return out;
}

// The numbers depend on each other: 112 / 8 gives 14 columns, 32 / 8 gives 4 rows, and 14 x 4
// gives the 56 tiles.
std::string MapWriter::TilesetJson() {
  return "{\"type\":\"tileset\",\"version\":\"1.8\",\"name\":\"tiles\",\"image\":\"tiles.png\",\n"
         " \"imagewidth\":112,\"imageheight\":32,\"columns\":14,\"tilecount\":56,\n"
         " \"tilewidth\":8,\"tileheight\":8,\"margin\":0,\"spacing\":0}\n";
}

}  // namespace bf::maps
