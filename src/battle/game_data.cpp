/*
 * Keeps a player's progress as separate integers in the preferences: the current stage, plus a
 * best score and a cleared flag for each stage, stored under a prefix joined with the stage
 * number. Nothing read is cached here, so ClearedCount makes one lookup per stage.
 */
#include "battle/game_data.h"

#include <string>

#include "platform/core/log.h"
#include "platform/engine.h"

namespace bf {

namespace {
constexpr const char* kStateKey = "state";
constexpr const char* kBestKey = "Best";
constexpr const char* kClearedKey = "Cleared";
}  // namespace

int GameData::State() {
  // Zero means no override, and an override skips the range check below.
  if (unstoredState_ != 0) return unstoredState_;
  Preferences& prefs = GetPrefs();
  const int stage = prefs.ReadInt(kStateKey, kFirstStage);
  if (stage >= kFirstStage && stage <= kLastStage) return stage;
  LogWarning("prefs",
             "\"state\" is " + std::to_string(stage) + ", outside stages 1 to 100; using 1");
  prefs.WriteInt(kStateKey, kFirstStage);
  return kFirstStage;
}

void GameData::SetState(int stage) {
  unstoredState_ = 0;
  GetPrefs().WriteInt(kStateKey, stage);
}

int GameData::BestScore(int stage) {
  return GetPrefs().ReadInt(kBestKey + std::to_string(stage), 0);
}

void GameData::RecordScore(int stage, int score) {
  if (score > BestScore(stage)) GetPrefs().WriteInt(kBestKey + std::to_string(stage), score);
}

bool GameData::IsCleared(int stage) {
  return GetPrefs().ReadInt(kClearedKey + std::to_string(stage), 0) == 1;
}

void GameData::SetCleared(int stage) {
  GetPrefs().WriteInt(kClearedKey + std::to_string(stage), 1);
}

int GameData::ClearedCount() {
  int cleared = 0;
  for (int stage = kFirstStage; stage <= kLastStage; ++stage) cleared += IsCleared(stage);
  return cleared;
}

int GameData::ContinueStage() {
  const int last = State();
  for (int i = 0; i < kLastStage; ++i) {
    // The zero-based index lets the search wrap: from 99 the tries give 98 % 100 + 1 = 99, then
    // 100, then 100 % 100 + 1 = 1.
    const int stage = (last - kFirstStage + i) % kLastStage + kFirstStage;
    if (!IsCleared(stage)) return stage;
  }
  return last;
}

}  // namespace bf
