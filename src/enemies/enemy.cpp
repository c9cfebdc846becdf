#include "enemies/enemy.h"

namespace bf {

void Enemy::Kill() {}

}  // namespace bf
