#include "scene/game_scene.h"

namespace bf {

// Placeholder until the battle scene is built.
void RegisterGameScenes(Scene&) {}

bool StartBattleScene(Engine&, int) { return false; }

}  // namespace bf
