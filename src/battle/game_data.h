#pragma once
// The current stage number, kept in the preferences.

#include "battle/manual_singleton.h"
#include "platform/core/static_resets.h"

namespace bf {

class GameData : public ManualSingleton<GameData> {
 public:
  static constexpr int kFirstStage = 1;
  static constexpr int kLastStage = 100;

  /// The stored "state" (1 when absent). A stored value outside 1..100 (a damaged or edited
  /// file) reads as 1: it is logged once and the store is set back to 1.
  static int State();
  /// Stores the stage at once (and ends a stage given by PlayWithoutStoring).
  static void SetState(int stage);
  /// State reads `stage` for this run, while the stored "state" stays as it was (a battle
  /// started from the command line). 0 goes back to the stored value.
  static void PlayWithoutStoring(int stage) { unstoredState_ = stage; }

  /// The best battle score reached on a stage: "Best<stage>" (0 when never played).
  static int BestScore(int stage);
  /// Stores `score` as the stage's best when it is higher.
  static void RecordScore(int stage, int score);
  /// Whether a stage has been cleared once: "Cleared<stage>" is 1.
  static bool IsCleared(int stage);
  static void SetCleared(int stage);
  /// How many of the 100 stages have been cleared.
  static int ClearedCount();
  /// Where CONTINUE goes: the first stage not cleared from the last one played on (after
  /// 100 comes 1); the last one played when every stage is cleared.
  static int ContinueStage();

 private:
  static inline int unstoredState_ = 0;
  static inline const bool unstoredReset_ = StaticResets::Add([] { unstoredState_ = 0; });
};

}  // namespace bf
