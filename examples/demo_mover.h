#pragma once
// An example behaviour: a sprite driving back and forth.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

/// Drives its object between `from` and `to` at `speed` units per second, turning to face
/// where it goes (the art faces up).
class DemoMover : public Component {
 public:
  Vec2 from{-3, 0};
  Vec2 to{3, 0};
  float speed = 1;
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool forward_ = true;
  void Face();
};

}  // namespace bf
