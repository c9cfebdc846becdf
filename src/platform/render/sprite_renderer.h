#pragma once
// Draws a sprite at its object's place, in world space.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

/// Higher sorting orders draw on top; equal orders draw in creation order.
class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s, int order = 0) : sprite(s), sortingOrder(order) {}
  Sprite sprite = nullptr;
  int sortingOrder = 0;
  Color color;
  bool flipX = false;
  bool flipY = false;
  /// Rarely changes (a map cell): may be drawn from a cached picture of its sorting order. A
  /// promise, not a requirement: the cache notices any change and redraws, it just costs more.
  bool staticLayer = false;
};

}  // namespace bf
