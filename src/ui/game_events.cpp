#include "ui/game_events.h"

#include <string>

#include "platform/core/log.h"

namespace bf::GameEvents {

// Each event is one line of the engine log.
void LogPlayCount(int count) {
  LogInfo("analytics", "PlayCount Count=" + std::to_string(count));
}

void LogPlayerLevel(int stage) {
  LogInfo("analytics", "PlayerLevel Level" + std::to_string(stage) + "=1");
}

void LogNextStage(int stage) {
  LogInfo("analytics", "Player Level " + std::to_string(stage));
}

}  // namespace bf::GameEvents
