#pragma once
// One stage's three layers and the places every stage shares, in the cells of the 56 x 56 field.

#include <array>
#include <cstdint>
#include <vector>

#include "maps/tile_codes.h"

namespace bf::maps {

inline constexpr int kMapSize = 56;
inline constexpr int kMapCells = kMapSize * kMapSize;
inline constexpr int kStageCount = 100;
inline constexpr int kFieldFirst = 2;  // the outer ring of 2 cells belongs to the scene's border
inline constexpr int kFieldLast = 53;
inline constexpr int kTank = 4;  // a tank's footprint is 4 x 4 cells
/// Two stages must differ in at least this many cells to count as different designs.
inline constexpr int kMinDifference = 64;

enum class Layer { Terrain, Tree, RockProtect };
inline constexpr std::array<const char*, 3> kLayerNames = {"Terrain", "Tree", "RockProtect"};

/// The name of a kind in a fault line ("brick", "water", ...).
const char* KindName(TileKind kind);

/// A rectangle of cells, both ends inclusive.
struct CellRect {
  int top, left, bottom, right;
  constexpr bool Contains(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
};

inline constexpr CellRect kCastle{50, 26, 53, 29};
inline constexpr CellRect kCastleRingBox{48, 24, 53, 31};
inline constexpr std::array<CellRect, 3> kSpawns = {CellRect{2, 2, 5, 5}, CellRect{2, 26, 5, 29},
                                                    CellRect{2, 50, 5, 53}};
inline constexpr CellRect kPlayerStart{50, 20, 53, 23};

constexpr bool OnCastleRing(int row, int col) {
  return kCastleRingBox.Contains(row, col) && !kCastle.Contains(row, col);
}
constexpr bool InField(int row, int col) {
  return row >= kFieldFirst && row <= kFieldLast && col >= kFieldFirst && col <= kFieldLast;
}

/// The three layers of one stage; cell (row, col) is entry col + row * 56, as in the file.
struct StageMap {
  std::array<std::vector<uint32_t>, 3> layers{std::vector<uint32_t>(kMapCells),
                                              std::vector<uint32_t>(kMapCells),
                                              std::vector<uint32_t>(kMapCells)};
  uint32_t& At(Layer layer, int row, int col) {
    return layers[static_cast<int>(layer)][col + row * kMapSize];
  }
  uint32_t At(Layer layer, int row, int col) const {
    return layers[static_cast<int>(layer)][col + row * kMapSize];
  }
  /// Steel or water: what no tank can cross and no tank can break.
  bool Hard(int row, int col) const;
  bool operator==(const StageMap&) const = default;
};

}  // namespace bf::maps
