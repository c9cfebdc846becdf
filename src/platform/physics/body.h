#pragma once
// A physics body: moves its object by a velocity in each physics step, and makes the shapes on
// it and its children "moving", so their contacts are tracked.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class Body : public Component {
 public:
  Body();
  ~Body() override;
  /// World units per second.
  Vec2 velocity;
};

}  // namespace bf
