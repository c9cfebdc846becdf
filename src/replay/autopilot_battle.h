#pragma once
// One whole battle played headless by the computer player, as balance checks, soak runs and
// tests use it.

#include <cstdint>

#include "battle/difficulty.h"
#include "replay/battle_summary.h"
#include "replay/replay_file.h"

namespace bf {

struct AutopilotBattle {
  BattleSummary summary;
  /// Times the player's tank was destroyed.
  int livesLost = 0;
  /// The battle as a replay.
  ReplayFile recording;

  /// Plays stage `stage` with the game seeded `seed` on an engine of its own (none may exist
  /// yet), until it is won or lost or `maxSeconds` of game time pass. Nothing is written to
  /// disk. The enemies fire at `difficulty`'s pace.
  static AutopilotBattle Play(int stage, std::uint32_t seed, float frameTime = 1.0f / 60,
                              double maxSeconds = 900,
                              Difficulty::Level difficulty = Difficulty::Normal);
  /// The same seed and stage with `replay`'s inputs instead of the computer player.
  static AutopilotBattle Replay(const ReplayFile& replay);

 private:
  static AutopilotBattle Run(int stage, std::uint32_t seed, float frameTime, double maxSeconds,
                             Difficulty::Level difficulty, const ReplayFile* replay);
};

}  // namespace bf
