#include "enemies/enemy3.h"

namespace bf {

void Enemy3::OnEnable() {
  Enemy::OnEnable();
  ResetBands();
}

void Enemy3::ChangeDirect() {
  ChangeDirectByBands();
}

}  // namespace bf
