#include "enemies/level_manager.h"

namespace bf {

void LevelManager::ViewTankInfor() {}
void LevelManager::LoadLevel() {}
void LevelManager::StopGame() {}
void LevelManager::SpawnEnemy(Vec3) {}

}  // namespace bf
