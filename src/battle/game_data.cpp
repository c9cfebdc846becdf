#include "battle/game_data.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace bf {

namespace {
constexpr const char* kStateKey = "state";
}

int GameData::State() {
  Preferences& prefs = GetPrefs();
  const int stage = prefs.GetInt(kStateKey, kFirstStage);
  if (stage >= kFirstStage && stage <= kLastStage) return stage;
  LogWarning("prefs",
             "\"state\" is " + std::to_string(stage) + ", outside stages 1 to 100; using 1");
  prefs.SetInt(kStateKey, kFirstStage);
  return kFirstStage;
}

void GameData::SetState(int stage) {
  GetPrefs().SetInt(kStateKey, stage);
}

}  // namespace bf
