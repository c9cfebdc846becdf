#pragma once
// A stage of the player's own: its map with the name, roster and date that Tiled keeps as map
// properties, and the places every stage shares that nobody may paint over.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maps/stage_map.h"

namespace bf::maps {

struct OwnStage {
  /// A name is 1 to this many characters of letters, digits, blanks and - _ . ! ? #.
  static constexpr std::size_t kMaxName = 24;
  static constexpr int kRosters = kStageCount;

  StageMap map;
  std::string name = "MY STAGE";
  int roster = 1;    ///< the built-in stage whose twenty tanks come
  std::string date;  ///< when it was saved, "YYYY-MM-DD HH:MM" (may be empty)

  /// The castle's brick ring with its steel, and a brick block on each flank.
  static OwnStage Blank();
  /// Why cell (row, col) cannot be painted, or null when it can: the border, the castle, its
  /// ring, the player's start and the three spawn points are the same in every stage.
  static const char* FixedReason(int row, int col);
  /// Sets the cells FixedReason names back to how every stage has them.
  static void RestoreFixed(StageMap& map);
  /// True for a name the game can show and a file can keep.
  static bool NameFits(std::string_view name);

  /// The stage as Tiled 1.8 JSON, name, roster and date as map properties.
  std::string Write() const;
  /// Reads a stage file as we or Tiled write it. False with one sentence in `fault` for text
  /// that is not a Tiled map of ours or lacks a fitting name or roster; the layout rules are
  /// not asked here (see Rules).
  static bool Read(std::string_view text, OwnStage& out, std::string& fault);
  /// The map checker's layout rules that the stage breaks; empty when it can be played.
  std::vector<std::string> Rules() const;
  /// 16 hex digits over the three layers and the roster: what a battle on it depends on.
  std::string ContentHash() const;
};

}  // namespace bf::maps
