#pragma once
// The spawn flash: after one second it lets the next enemy in (or, for the player, nothing)
// and goes back to its pool.

#include "platform/core/component.h"

namespace bf {

class InitTank : public Component {
 public:
  static constexpr float kFlashTime = 1.0f;

  /// A flash shown where the player's tank comes back; it spawns no enemy.
  bool IsSpawnPlayer = false;
  /// Game time of the enable step.
  double startTime = 0;

  void OnActivate() override;
  void OnUpdate() override;
  /// Gives the flash back to the pool "Item".
  void Hide();
};

}  // namespace bf
