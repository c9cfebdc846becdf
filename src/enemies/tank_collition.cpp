#include "enemies/tank_collition.h"

#include "platform/box_shape.h"

namespace bf {

void TankCollition::OnContactBegin(BoxShape&) {}

void TankCollition::OnContactEnd(BoxShape&) {}

}  // namespace bf
