/*
 * Resets the bands after base activation, then draws every direction by them.
 */
#include "enemies/enemy2.h"

namespace bf {

void Enemy2::OnActivate() {
  Enemy::OnActivate();
  ResetBands();
}

void Enemy2::ChangeDirect() {
  ChangeDirectByBands();
}

}  // namespace bf
