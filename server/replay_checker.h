#pragma once
// Replays submitted battles headless with the game's own battle code and marks each score
// verified only when its replay ends on the claimed result line.

#include <atomic>
#include <cstdint>
#include <string>

#include "server/database_pool.h"

namespace bf::server {

/// Runs the game, so one process checks one replay at a time (the game has one engine); more
/// checkers are more processes on the same PostgreSQL store. Jobs are taken with a lease, so
/// a checker that dies leaves its job to another once the lease runs out.
class ReplayChecker {
 public:
  struct Verdict {
    bool verified = false;
    std::string detail;
  };

  /// How long a taken job stays with its checker.
  static constexpr std::int64_t kLeaseSeconds = 300;

  explicit ReplayChecker(DatabasePool& pool);

  /// Plays `replayText` and compares its result line with `claimed`.
  static Verdict Check(const std::string& replayText, const std::string& claimed);
  /// Takes one waiting job and settles it; false when none waits.
  bool CheckNext();
  /// Checks jobs until `stop`, looking for new ones every `idleMilliseconds`.
  void Run(const std::atomic<bool>& stop, int idleMilliseconds = 200);

 private:
  DatabasePool& pool_;
  std::string me_;
};

}  // namespace bf::server
