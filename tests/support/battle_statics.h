#pragma once
// Program-wide state of the battle code, reset between tests so they pass in any order.

#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/game_pool.h"
#include "enemies/level_manager.h"
#include "services/ads_manager.h"
#include "ui/ui_manager.h"

namespace bf::test {

/// Every program-wide value the battle code keeps, back to its start.
inline void ResetBattleStatics() {
  GameController::CanRerive = true;
  GameController::_score = 0;
  GameController::NumRow = 56;
  GameController::NumCol = 56;
  GameController::IsGameover = false;
  GameController::Instance = {};
  GameData::Instance = {};
  GameData::PlayWithoutStoring(0);
  LevelManager::Instance = {};
  LevelManager::IsPlaying = false;
  UiManager::Instance = {};
  AdsManager::Instance = {};
  GamePool::Tank = {};
  GamePool::Bullet = {};
  GamePool::Effect = {};
  GamePool::Item = {};
}

}  // namespace bf::test
