#pragma once
// An enemy tank that picks one of the four directions uniformly.

#include "enemies/enemy.h"

namespace bf {

class Enemy1 : public Enemy {
 public:
  void ChangeDirect() override;
};

}  // namespace bf
