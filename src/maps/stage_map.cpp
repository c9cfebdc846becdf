#include "maps/stage_map.h"

namespace bf::maps {

uint32_t TileCode(TileKind kind, int row, int col) {
  uint32_t base = 0;
  switch (kind) {
    case TileKind::Brick:
      base = 9;
      break;
    case TileKind::Steel:
      base = 11;
      break;
    case TileKind::Water:
      base = 13;
      break;
    case TileKind::WaterAlt:
      base = 41;
      break;
    case TileKind::Tree:
      base = 37;
      break;
    default:
      return 0;
  }
  return base + static_cast<uint32_t>(col % 2) + 14u * static_cast<uint32_t>(row % 2);
}

TileKind KindOf(uint32_t code) {
  if (code == 0) return TileKind::Empty;
  for (TileKind kind :
       {TileKind::Brick, TileKind::Steel, TileKind::Water, TileKind::WaterAlt, TileKind::Tree}) {
    uint32_t base = TileCode(kind, 0, 0);
    if (code == base || code == base + 1 || code == base + 14 || code == base + 15) return kind;
  }
  return TileKind::Unknown;
}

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
  TileKind kind = KindOf(At(Layer::Terrain, row, col));
  return kind == TileKind::Steel || kind == TileKind::Water || kind == TileKind::WaterAlt;
}

}  // namespace bf::maps
