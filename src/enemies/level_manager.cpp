#include "enemies/level_manager.h"

namespace bf {

// The roster arrives with the enemies; until then a battle runs without enemies.
void LevelManager::ViewTankInfor() {}
void LevelManager::LoadLevel() {}
void LevelManager::StopGame() {}
void LevelManager::SpawnEnemy(Vec3) {}

}  // namespace bf
