#include "enemies/init_tank.h"

#include "platform/engine.h"

namespace bf {

void InitTank::OnEnable() {
  startTime = GetClock().Time();
}

void InitTank::OnUpdate() {}

}  // namespace bf
