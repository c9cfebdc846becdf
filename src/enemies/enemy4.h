#pragma once
// An enemy tank that picks by fixed bands that favour going down, towards the castle.

#include "enemies/enemy.h"

namespace bf {

class Enemy4 : public Enemy {
 public:
  /// Runs the base enable step, then sets the bands back to 10, 35, 60, 100.
  void OnActivate() override;
  void ChangeDirect() override;
};

}  // namespace bf
