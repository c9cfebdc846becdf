#include "battle/game_data.h"

#include <string>

#include "platform/core/log.h"
#include "platform/engine.h"

namespace bf {

namespace {
constexpr const char* kStateKey = "state";
}

int GameData::State() {
  Preferences& prefs = GetPrefs();
  const int stage = prefs.ReadInt(kStateKey, kFirstStage);
  if (stage >= kFirstStage && stage <= kLastStage) return stage;
  LogWarning("prefs",
             "\"state\" is " + std::to_string(stage) + ", outside stages 1 to 100; using 1");
  prefs.WriteInt(kStateKey, kFirstStage);
  return kFirstStage;
}

void GameData::SetState(int stage) {
  GetPrefs().WriteInt(kStateKey, stage);
}

}  // namespace bf
