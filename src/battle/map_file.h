#pragma once
// A stage map read from its Tiled JSON file and checked, before anything is built from it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

/// One layer the builder knows ("Terrain", "Tree" or "RockProtect"), codes with flips masked.
struct MapLayer {
  std::string name;
  std::vector<std::uint32_t> data;  ///< height x width codes, row by row from the top-left
};

/// A map that passed every check: sizes in 1..kMaxSize, every known layer whole, every code
/// drawable. Layers of other names are left out; the known ones keep their file order.
struct MapFile {
  static constexpr int kMaxSize = 56;
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
  /// Tiled keeps flips and rotations in the top four bits of a code.
  static constexpr std::uint32_t kFlipBits = 0xF0000000u;

  int height = 0;
  int width = 0;
  std::vector<MapLayer> layers;

  /// "Maps/Map" + stage, the resource path of a stage's map.
  static std::string PathOf(int stage);

  /// Reads `path` (+ ".json") from the assets folder and checks it against `spriteCount`
  /// sprites (codes 1..spriteCount). On a fault logs one line naming the file and the fault
  /// and returns false, leaving `out` as it was.
  static bool Load(std::string_view path, int spriteCount, MapFile& out);
  /// The checks of Load on a text already read; the fault goes to `fault`, nothing is logged.
  static bool Parse(std::string_view text, int spriteCount, MapFile& out, std::string& fault);
};

}  // namespace bf
