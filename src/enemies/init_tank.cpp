#include "enemies/init_tank.h"

#include "platform/engine.h"

namespace bf {

void InitTank::OnEnable() {
  startTime = GetClock().Time();
  IsSpawnPlayer = false;
}

void InitTank::OnUpdate() {}

}  // namespace bf
