/*
 * Waits kFlashTime of game time from its activation, then spawns an enemy at its own position,
 * unless it is the player's flash, and hides itself.
 */
#include "enemies/init_tank.h"

#include "battle/game_pool.h"
#include "enemies/level_manager.h"
#include "platform/engine.h"

namespace bf {

void InitTank::OnActivate() {
  // Taken at every activation, because a pooled flash is used again.
  startTime = GetClock().Time();
}

void InitTank::OnUpdate() {
  if (GetClock().Time() - startTime < kFlashTime) return;
  if (!IsSpawnPlayer) {
    if (LevelManager* levels = LevelManager::Instance.Get())
      levels->SpawnEnemy(GetObject().Position());
  }
  Hide();
}

void InitTank::Hide() {
  if (Pool* pool = GamePool::Item.Get()) {
    pool->Despawn(GetObject());
  } else {
    GetObject().Deactivate();
  }
}

}  // namespace bf
