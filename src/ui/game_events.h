#pragma once
// The game's own three analytics events, sent straight to the analytics client.

namespace bf::GameEvents {

/// "PlayCount" with the integer "Count".
void LogPlayCount(int count);
/// "PlayerLevel" with the text parameter "Level<stage>" = "1".
void LogPlayerLevel(int stage);
/// "Player Level <stage>", without parameters.
void LogNextStage(int stage);

}  // namespace bf::GameEvents
