#pragma once
// Program-wide state (single instances, static fields) that each registers how it starts over,
// so one call puts all of it back: a new engine starts from a fresh program, and tests pass in
// any order and again and again.

namespace bf {

class StaticResets {
 public:
  using Reset = void (*)();

  /// Adds `reset` to the resets ResetAll runs; returns true so the call can initialise a static
  /// flag next to the state it resets. Safe during static initialisation.
  static bool Add(Reset reset);
  /// Runs every added reset, in the order they were added. Engine's constructor calls it.
  static void ResetAll();
};

}  // namespace bf
