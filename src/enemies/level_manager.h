#pragma once
// The stage roster and enemy spawning, as the battle controller drives them.

#include "battle/manual_singleton.h"
#include "platform/core/math.h"

namespace bf {

class LevelManager : public ManualSingleton<LevelManager> {
 public:
  /// Restores the HUD's enemy icons.
  void ViewTankInfor();
  /// Starts the roster of the stage GameData::State.
  void LoadLevel();
  /// Stops spawning.
  void StopGame();
  /// Brings the next enemy of the roster in at `position` (a spawn flash calls it).
  void SpawnEnemy(Vec3 position);
};

}  // namespace bf
