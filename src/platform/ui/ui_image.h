#pragma once
// A picture on a UI rectangle.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

/// A sprite stretched over the rectangle; without a sprite, a box filled with the colour.
class UiImage : public Component {
 public:
  Sprite sprite = nullptr;
  Color color;
  /// Takes pointer hits (and so hides what lies under it from the pointer).
  bool raycastTarget = true;
};

}  // namespace bf
