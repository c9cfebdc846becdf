#pragma once
// One whole battle played headless by the computer player, as balance checks, soak runs and
// tests use it.

#include <cstdint>

#include "battle/difficulty.h"
#include "replay/battle_summary.h"
#include "replay/replay_file.h"

namespace bf {

struct AutopilotBattle {
  /// Who drives, and how long a battle may last.
  struct Plan {
    float frameTime = 1.0f / 60;
    double maxSeconds = 900;
    /// The computer player's reaction time (seconds).
    float delay = 0;
    /// No one drives: the tank stands at its start, as a player who walked away (the revive
    /// offer is declined).
    bool idle = false;
    /// How hard the enemies press.
    Difficulty::Level difficulty = Difficulty::Normal;
  };
  /// Why a lost battle was lost.
  enum class Cause { None, Castle, Lives };

  BattleSummary summary;
  /// False when the stage could not be set up (its map or the assets unreadable): nothing
  /// was played.
  bool started = false;
  Cause cause = Cause::None;
  /// Times the player's tank was destroyed.
  int livesLost = 0;
  /// The battle as a replay.
  ReplayFile recording;

  /// Plays stage `stage` with the game seeded `seed` on an engine of its own (none may exist
  /// yet), until it is won or lost or `maxSeconds` of game time pass. Nothing is written to
  /// disk.
  static AutopilotBattle Play(int stage, std::uint32_t seed, float frameTime = 1.0f / 60,
                              double maxSeconds = 900);
  static AutopilotBattle Play(int stage, std::uint32_t seed, const Plan& plan);
  /// The same seed and stage with `replay`'s inputs instead of the computer player.
  static AutopilotBattle Replay(const ReplayFile& replay);

 private:
  static AutopilotBattle Run(int stage, std::uint32_t seed, const Plan& plan,
                             const ReplayFile* replay);
};

}  // namespace bf
