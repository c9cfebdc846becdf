#pragma once
// The game's scenes, as the app starts them.

namespace bf {

class Engine;
class Scene;

/// Registers every scene of the game by name (the battle scene is "GameScene").
void RegisterGameScenes(Scene& scene);
/// Loads the game scene and starts a battle on `stage` (1..100) at once, without storing the
/// stage as the player's. False when the game scene is not available or the stage cannot start.
bool StartBattleScene(Engine& engine, int stage);
/// Loads the game scene as the app opens it: on the level page.
bool OpenGameScene(Engine& engine);

}  // namespace bf
