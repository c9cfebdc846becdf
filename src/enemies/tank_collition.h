#pragma once
// The player's body sensor: keeps the player's list of touching obstacles.

#include "platform/core/component.h"

namespace bf {

class TankCollition : public Component {
 public:
  void OnContactBegin(BoxShape& other) override;
  void OnContactEnd(BoxShape& other) override;
};

}  // namespace bf
