#pragma once
// Pausing when nobody looks: the window lost focus, was minimised, or the app went to the
// background.

namespace bf {

class FocusPause {
 public:
  /// A running battle opens its pause popup (as the pause button would) and every sound of the
  /// scene stops; the preferences are saved so nothing waits in memory. Anywhere else (the
  /// level page, a popup already open, a battle decided) only the save happens. True when a
  /// battle was paused.
  static bool OnFocusLost();
  /// Stops every audio source of the scene.
  static void StopAllSounds();
};

}  // namespace bf
