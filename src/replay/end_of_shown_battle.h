#pragma once
// The end of a battle the game shows on its own (the idle demo, a watched replay), held on
// screen as a person's battle ends before the page comes back.

namespace bf {

/// Holds a shown battle's end on screen `linger` seconds of real time after its popup came
/// up (or, `decided` false, after its last frame), then says it is time to go back. Never
/// longer than `most` seconds from its first call, should the popup not come. The end goes as
/// a person's does: the revive offer, which nobody takes, is declined, so the game-over sign,
/// the score board and the popup follow.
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
