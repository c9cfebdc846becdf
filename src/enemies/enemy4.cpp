/*
 * Restores the bands on activation and leaves the draw to the base.
 */
#include "enemies/enemy4.h"

namespace bf {

void Enemy4::OnActivate() {
  Enemy::OnActivate();
  ResetBands();
}

void Enemy4::ChangeDirect() {
  ChangeDirectByBands();
}

}  // namespace bf
