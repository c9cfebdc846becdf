#pragma once
// How hard the enemies press: Normal is the game as it is; Easy and Hard stretch or shorten
// only the time between an enemy's shots.

#include <optional>
#include <string_view>

#include "platform/core/static_resets.h"

namespace bf {

class Difficulty {
 public:
  enum Level { Easy = 0, Normal = 1, Hard = 2 };
  static constexpr int kLevels = 3;
  /// The stored choice: 0 easy, 1 normal, 2 hard.
  static constexpr const char* kKey = "Difficulty";

  /// The level of this run: the one given for the run (command line, a replay), else the
  /// stored one. A stored value that is not a level reads Normal, with one log line.
  static Level Current();
  /// Stores the player's choice (and ends a level given for the run).
  static void Set(Level level);
  /// Plays `level` without storing it (--difficulty, a replay being watched); nullopt goes
  /// back to the stored one.
  static void PlayWithoutStoring(std::optional<Level> level) { unstored_ = level; }
  /// The level given for the run, if any.
  static std::optional<Level> Unstored() { return unstored_; }

  /// What an enemy's time between shots is multiplied by.
  static float FirePeriodFactor(Level level);
  static float FirePeriodFactor() { return FirePeriodFactor(Current()); }
  /// "easy", "normal", "hard": the command line's and the replay file's word.
  static std::string_view Name(Level level);
  /// "EASY", "NORMAL", "HARD".
  static std::string_view Title(Level level);
  static std::optional<Level> Parse(std::string_view name);

 private:
  static inline std::optional<Level> unstored_;
  static inline const bool reset_ = StaticResets::Add([] { unstored_.reset(); });
};

}  // namespace bf
