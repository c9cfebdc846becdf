#pragma once
// Plays many headless battles side by side, each worker a process of its own: the game keeps
// its scene in shared statics, so battles cannot share a process at once.

#include <cstdint>
#include <functional>
#include <vector>

#include "replay/autopilot_battle.h"

namespace bf::balance {

struct BattleJob {
  int stage = 1;
  std::uint32_t seed = 1;
  AutopilotBattle::Plan plan;
};

/// What a battle came to, small enough to pass through a pipe as it is.
struct BattleResult {
  enum Outcome : std::uint8_t { kWon, kLostCastle, kLostLives, kUnfinished, kNotStarted };
  std::uint8_t outcome = kUnfinished;
  float time = 0;
  std::int32_t kills = 0;
  std::int32_t gifts = 0;
  std::int32_t livesLost = 0;
};

class BattlePool {
 public:
  /// One battle in this process.
  static BattleResult PlayOne(const BattleJob& job);

  /// Every job, on `workers` processes (1: here, in order); the results in the jobs' order.
  /// `progress` hears the count done so far. False, with a line on stderr, when a worker
  /// could not start or died, or a battle could not be set up.
  static bool PlayAll(const std::vector<BattleJob>& jobs, int workers,
                      const std::function<void(std::size_t)>& progress,
                      std::vector<BattleResult>& results);
};

}  // namespace bf::balance
