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

/// The end of a shown battle as a person's ends: its revive offer, which nobody takes, is
/// declined, so the game-over sign, the score board and the popup follow. True once the popup
/// of the battle's end (won or lost) is up.
bool ShowTheEnd();

/// Holds a shown battle's end on screen `linger` seconds of real time after its popup came
/// up (or, `decided` false, after its last frame), then says it is time to go back. Never
/// longer than `most` seconds from its first call, should the popup not come.
class EndOfShownBattle {
 public:
  EndOfShownBattle(float linger, float most) : linger_(linger), most_(most) {}
  void Reset() { waited_ = shown_ = 0; }
  /// One frame of `dt` seconds past the battle's end; true: go back now.
  bool Over(float dt, bool decided);

 private:
  float linger_, most_;
  float waited_ = 0, shown_ = 0;
};

}  // namespace bf
