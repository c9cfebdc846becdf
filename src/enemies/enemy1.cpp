/*
 * Draws Direct anew, each direction equally likely, before the base steps.
 */
#include "enemies/enemy1.h"

#include "platform/engine.h"

namespace bf {

void Enemy1::ChangeDirect() {
  Direct = static_cast<MoveDirection>(GetRandom().Range(0, 4));
  Enemy::ChangeDirect();
}

}  // namespace bf
