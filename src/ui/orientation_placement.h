#pragma once
// A UI element that sits elsewhere on a screen taller than wide.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

/// Moves its UI rectangle to `wide` or `tall` (offsets) as the screen turns, and sizes it
/// `wideSize` or `tallSize` where those are set (zero: the size stays). With a `tallScale`
/// other than 1 it draws that much smaller or larger upright, its children with it.
class OrientationPlacement : public Component {
 public:
  Vec2 wide;
  Vec2 tall;
  Vec2 wideSize;
  Vec2 tallSize;
  float tallScale = 1;

  void OnActivate() override { Place(); }
  void OnUpdate() override { Place(); }
  void Place();
};

}  // namespace bf
