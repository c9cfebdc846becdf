#pragma once
// The rules every stage map keeps, checked on the files Tiled and the game read; the generator,
// the check_maps program and the tests share them.

#include <filesystem>
#include <string>
#include <vector>

#include "maps/stage_map.h"

namespace bf::maps {

/// One broken rule of one map, for a checker's line or an editor's marker.
struct MapFault {
  /// A short fixed name of the rule: "codes", "border", "reserved", "ring", "tree",
  /// "castle-reach", "start-reach", "start-walled-in", "shut-in" or "flank".
  std::string rule;
  /// What is wrong, in a few words, without the place.
  std::string reason;
  /// The first cell where it fails (-1, -1 when the fault has no one place).
  int row = -1, col = -1;
  /// Further cells with the same reason.
  int more = 0;

  /// "REASON at row R, column C (and N more cells)".
  std::string Line() const;
};

class MapChecker {
 public:
  /// Faults of one map file's text against the Tiled skeleton (keys, sizes, layer order, data
  /// form); each is a sentence without the file name. Fills `map` from the data it can read.
  static std::vector<std::string> CheckText(const std::string& text, StageMap& map);

  /// Faults of the layout: codes and pictures, the empty border, the castle and its ring, the
  /// free spawn points and player's start, trees on open ground, the ways from every spawn to
  /// the castle and the player's start, no enclosed region, and cover on both flanks.
  static std::vector<MapFault> CheckRules(const StageMap& map);
  /// CheckRules as lines.
  static std::vector<std::string> CheckLayout(const StageMap& map);

  /// The castle's rows beside the ring, from the ring out to the wall, on the left (of the
  /// player's start) and on the right: a flank keeps cover there when some column holds brick,
  /// steel or water on both middle rows, where a shell at the castle's height flies.
  static constexpr int kFlankTop = 50, kFlankBottom = 53;
  static constexpr int kLeftFlankFirst = kFieldFirst, kLeftFlankLast = 19;
  static constexpr int kRightFlankFirst = 32, kRightFlankLast = kFieldLast;
  /// The first column of cover on a flank scanning out from the ring, or -1 when it is open.
  static int FlankCover(const StageMap& map, bool right);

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
