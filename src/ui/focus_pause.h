#pragma once
// Pausing when nobody looks: the window lost focus, was minimised, or the app went to the
// background.

namespace bf {

class FocusPause {
 public:
  /// What the player is in, for a host that keeps the screen on through a battle and offers
  /// updates only between battles.
  enum class PlayState { None, Running, Paused };

  /// A running battle opens its pause popup (as the pause button would) and every sound of the
  /// scene stops; the preferences are saved so nothing waits in memory. Anywhere else (the
  /// level page, a popup already open, a battle decided) only the save happens. True when a
  /// battle was paused.
  static bool OnFocusLost();
  /// Running: a battle the player plays (its opening included) with nothing over it; Paused:
  /// its pause popup or a frozen clock; None: no battle, or one that is decided.
  static PlayState CurrentPlayState();
  /// Stops every audio source of the scene.
  static void StopAllSounds();
};

}  // namespace bf
