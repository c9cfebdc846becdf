#pragma once
// The way back from a battle the game shows on its own (the idle demo, a watched replay) to the
// level page the person left.

#include "platform/core/handle.h"

namespace bf {

class Engine;
class Object;
class UiManager;

/// Stops the shown battle, puts time, sound and the score as a person's game has them, takes
/// away its sign and lets the person's preferences be written again before the level page opens
/// (it shows them). Returns the UI to go on from, or null when the scene has none.
UiManager* ReturnToLevelPage(Engine& engine, Handle<Object>& sign);

}  // namespace bf
