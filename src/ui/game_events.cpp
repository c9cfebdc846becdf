#include "ui/game_events.h"

#include <string>

#include "services/analytics_client.h"

namespace bf::GameEvents {

void LogPlayCount(int count) {
  AnalyticsClient::Current().LogEvent("PlayCount", "Count", std::int64_t{count});
}

void LogPlayerLevel(int stage) {
  AnalyticsClient::Current().LogEvent("PlayerLevel", "Level" + std::to_string(stage), "1");
}

void LogNextStage(int stage) {
  AnalyticsClient::Current().LogEvent("Player Level " + std::to_string(stage));
}

}  // namespace bf::GameEvents
