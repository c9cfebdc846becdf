#pragma once
// The game's analytics events, sent straight to the analytics client: its own three, and
// those the operator's dashboard draws.

namespace bf::GameEvents {

/// "PlayCount" with the integer "Count".
void LogPlayCount(int count);
/// "PlayerLevel" with the text parameter "Level<stage>" = "1".
void LogPlayerLevel(int stage);
/// "Player Level <stage>", without parameters.
void LogNextStage(int stage);
/// "BattleEnd": stage, outcome ("won" or "lost"), the cause of a loss ("castle" or "lives";
/// none when won), game seconds, score, kills and power-ups collected.
void LogBattleEnd(int stage, const char* outcome, const char* cause, double seconds, int score,
                  int kills, int gifts);
/// "Revive" with the stage: a rewarded video brought the player back.
void LogRevive(int stage);

}  // namespace bf::GameEvents
