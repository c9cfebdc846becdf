#pragma once
// The player's own stage that battles are played on, instead of a built-in one, while it is set.

#include <optional>
#include <string>

#include "battle/map_file.h"
#include "maps/own_stage.h"
#include "platform/core/static_resets.h"

namespace bf {

/// Set before a battle starts (the YOUR STAGES page, --stage-code); the controller then builds
/// its map and the roster of its `roster` stage comes. Cleared when the level page shows.
class CustomStage {
 public:
  struct Infor {
    MapFile map;
    int roster = 1;
    std::string name;
    std::string hash;  ///< the stage's content hash, named in its replays
    std::string code;  ///< its share code
  };

  /// Battles are played on `stage` from now on; GameData::State reads its roster stage.
  static void Play(const maps::OwnStage& stage);
  /// Back to the built-in stages.
  static void Clear();
  /// The own stage battles are played on, or null.
  static const Infor* Current() { return current_ ? &*current_ : nullptr; }

  /// The map the battle builder takes, from a stage's layers.
  static MapFile ToMapFile(const maps::StageMap& map);
  /// The best score reached on an own stage ("OwnBest-HASH", 0 when never played): an edited
  /// stage is another stage and starts at 0.
  static int BestScore(const std::string& hash);
  static void RecordScore(const std::string& hash, int score);

 private:
  static inline std::optional<Infor> current_;
  static inline const bool reset_ = StaticResets::Add([] { current_.reset(); });
};

}  // namespace bf
