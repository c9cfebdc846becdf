/*
 * Each activation restores the bands; each turn is a banded draw.
 */
#include "enemies/enemy3.h"

namespace bf {

void Enemy3::OnActivate() {
  Enemy::OnActivate();
  ResetBands();
}

void Enemy3::ChangeDirect() {
  ChangeDirectByBands();
}

}  // namespace bf
