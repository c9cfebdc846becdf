#pragma once
// An enemy tank: what shells and the player's death path call on it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace bf {

class BoxShape;

class Enemy : public Component {
 public:
  /// Obstacles in front of the tank, kept by its front sensor.
  std::vector<Handle<BoxShape>> _colliders;

  /// A player shell hit this tank.
  void Kill();
};

}  // namespace bf
