/*
 * Turns moments of play into analytics events and hands each to the current AnalyticsClient at
 * once, keeping nothing between calls. Whole numbers are widened to 64-bit integers; the two level
 * events instead carry the stage inside text, one in a parameter value and one in the event name
 * itself.
 */
#include "ui/game_events.h"

#include <string>
#include <vector>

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

void LogBattleEnd(int stage, const char* outcome, const char* cause, double seconds, int score,
                  int kills, int gifts) {
  // An event that is not kept (no folder, or recording switched off) is not built either.
  if (!AnalyticsClient::Current().Records()) return;
  std::vector<AnalyticsParameter> parameters = {{"stage", std::int64_t{stage}},
                                                {"outcome", std::string(outcome)},
                                                {"time", seconds},
                                                {"score", std::int64_t{score}},
                                                {"kills", std::int64_t{kills}},
                                                {"gifts", std::int64_t{gifts}}};
  // The cause is dereferenced here, so it must be an empty string, not null, when there is none.
  // The event then carries six parameters instead of seven.
  if (*cause) parameters.push_back({"cause", std::string(cause)});
  AnalyticsClient::Current().LogEvent("BattleEnd", parameters);
}

void LogRevive(int stage) {
  AnalyticsClient::Current().LogEvent("Revive", "stage", std::int64_t{stage});
}

}  // namespace bf::GameEvents
