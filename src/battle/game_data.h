#pragma once
// The current stage number, kept in the preferences.

#include "battle/manual_singleton.h"

namespace bf {

class GameData : public ManualSingleton<GameData> {
 public:
  static constexpr int kFirstStage = 1;
  static constexpr int kLastStage = 100;

  /// The stored "state" (1 when absent). A stored value outside 1..100 (a damaged or edited
  /// file) reads as 1: it is logged once and the store is set back to 1.
  static int State();
  /// Stores the stage at once.
  static void SetState(int stage);
};

}  // namespace bf
