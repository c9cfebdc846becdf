#pragma once
// Draws a sprite at its object's place, in world space.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

/// Higher layers draw on top; equal layers draw in creation order.
class SpriteView : public Component {
 public:
  SpriteView() = default;
  explicit SpriteView(Sprite s, int order = 0) : sprite(s), layer(order) {}
  Sprite sprite = nullptr;
  int layer = 0;
  Color color;
  bool mirrorX = false;
  bool mirrorY = false;
  /// Rarely changes (a map cell): may be drawn from a cached picture of its layer. A
  /// promise, not a requirement: the cache notices any change and redraws, it just costs more.
  bool staticLayer = false;
};

}  // namespace bf
