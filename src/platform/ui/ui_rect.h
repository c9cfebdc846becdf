#pragma once
// A UI rectangle: where a UI element sits on its parent's rectangle (the canvas at the top).

#include "platform/core/anchored_placement.h"
#include "platform/core/math.h"

namespace bf {

/// Anchors and pivot are fractions of the parent rectangle / own size, (0, 0) bottom-left.
/// Sizes and positions are in canvas units (the canvas scaler maps them to pixels).
class UiRect : public AnchoredPlacement {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // offset (inherited): the pivot's offset from the point between the anchors that
  // the pivot picks (the anchors' centre for a centred pivot).
  /// Size added to the span between the anchors (the size itself when the anchors meet).
  Vec2 size{100, 100};
};

}  // namespace bf
