#pragma once
// How a battle stands, in the one line every headless run ends with.

#include <cstdint>
#include <string>

namespace bf {

struct BattleSummary {
  int stage = 0;
  bool custom = false;  ///< on a player's own stage: the line says stage=custom
  /// "won", "lost" or "running".
  std::string outcome = "running";
  double time = 0;  ///< game seconds since the battle began
  int score = 0;
  int lives = 0;
  int kills = 0;
  int gifts = 0;  ///< power-ups collected
  std::uint64_t field = 0;

  /// The battle of the scene's controller; `startTime` is the game time it began at.
  static BattleSummary Of(double startTime);
  /// "won", "lost" or "running" for the scene's battle as it stands.
  static std::string OutcomeNow();
  /// "result: stage=N outcome=... time=S score=N lives=N kills=N gifts=N field=HASH".
  std::string Line() const;
  /// A hash of the map cells as they stand: which are there, and of what tile.
  static std::uint64_t FieldHash();
};

}  // namespace bf
