#pragma once
// The rules every stage map keeps, checked on the files Tiled and the game read; the generator,
// the check_maps program and the tests share them.

#include <filesystem>
#include <string>
#include <vector>

#include "maps/stage_map.h"

namespace bf::maps {

class MapChecker {
 public:
  /// Faults of one map file's text against the Tiled skeleton (keys, sizes, layer order, data
  /// form); each is a sentence without the file name. Fills `map` from the data it can read.
  static std::vector<std::string> CheckText(const std::string& text, StageMap& map);

  /// Faults of the layout: codes and pictures, the empty border, the castle and its ring, the
  /// free spawn points and player's start, trees on open ground, and every way to the castle.
  static std::vector<std::string> CheckLayout(const StageMap& map);

  /// Steel and water share of the field plus the share of tank positions they block: the
  /// more of both, the fewer and narrower the ways.
  static double Difficulty(const StageMap& map);

  /// The number of field cells in which two stages differ in any layer.
  static int Difference(const StageMap& a, const StageMap& b);

  /// A fault when the average difficulty of the last 20 stages is not above the first 20's.
  static std::vector<std::string> CheckTrend(const std::vector<double>& difficulty);

  /// The tileset file beside the maps, as Tiled and tmxrasterizer need it.
  static std::vector<std::string> CheckTileset(const std::string& text);

  /// Every check over a maps folder: tiles.tsj and Map1.json to Map100.json, each alone, then
  /// pairwise and the difficulty trend. One line per fault, starting with the file's name.
  static std::vector<std::string> CheckFolder(const std::filesystem::path& dir);

  /// True when the footprint at (row, col) covers or borders a castle ring cell.
  static bool TouchesRing(int row, int col);

  /// False for a missing file and for one too large to be a map (over 1 MiB).
  static bool ReadFile(const std::filesystem::path& path, std::string& text);
};

}  // namespace bf::maps
