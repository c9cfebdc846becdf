#include "enemies/enemy2.h"

namespace bf {

void Enemy2::OnEnable() {
  Enemy::OnEnable();
  ResetBands();
}

void Enemy2::ChangeDirect() {
  ChangeDirectByBands();
}

}  // namespace bf
