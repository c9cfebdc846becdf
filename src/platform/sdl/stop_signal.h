#pragma once
// A stop asked of the process (Ctrl+C, a session ending, a service manager) ends the game at
// the next frame. SDL would turn it into the same quit event as the window's close button,
// which a battle answers by pausing: the process then never stopped.

namespace bf {

class StopSignal {
 public:
  // Before SDL starts a subsystem, so SDL leaves the signals to us.
  static void Install();
  // True once for each stop asked: the run it ends is over, and a window opened after it (a
  // test's next one) runs.
  static bool Take();
};

}  // namespace bf
