#pragma once
// Demo behaviours: a sprite driving back and forth, and a text that shows the inputs.

#include "platform/component.h"
#include "platform/math.h"

namespace bf {

class UiText;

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

/// Writes the named inputs into a UiText each frame.
class DemoInputReadout : public Component {
 public:
  UiText* text = nullptr;
  void OnUpdate() override;
};

}  // namespace bf
