/*
 * Names tile kinds for messages, with one name for both water frames, and tells whether a cell's
 * terrain is steel or water; Hard ignores the Tree layer.
 */
#include "maps/stage_map.h"

namespace bf::maps {

const char* KindName(TileKind kind) {
  switch (kind) {
    case TileKind::Empty:
      return "empty";
    case TileKind::Brick:
      return "brick";
    case TileKind::Steel:
      return "steel";
    case TileKind::Water:
    case TileKind::WaterAlt:
      return "water";
    case TileKind::Tree:
      return "tree";
    default:
      return "unknown";
  }
}

bool StageMap::Hard(int row, int col) const {
  TileKind kind = TileCodes::KindOf(At(Layer::Terrain, row, col));
  return kind == TileKind::Steel || kind == TileKind::Water || kind == TileKind::WaterAlt;
}

}  // namespace bf::maps
