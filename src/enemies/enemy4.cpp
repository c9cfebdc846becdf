#include "enemies/enemy4.h"

namespace bf {

void Enemy4::OnEnable() {
  Enemy::OnEnable();
  ResetBands();
}

void Enemy4::ChangeDirect() {
  ChangeDirectByBands();
}

}  // namespace bf
