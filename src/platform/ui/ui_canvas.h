#pragma once
// The root of a UI tree and its scaler.

#include "platform/core/math.h"
#include "platform/render/screen_root.h"

namespace bf {

/// The root of a UI tree; its scaler maps canvas units to screen pixels. The UI drawer draws it.
class UiCanvas : public ScreenRoot {
 public:
  Vec2 referenceSize{1280, 720};
  /// 0 matches the reference width, 1 the reference height, in between blends.
  float fitHeight = 0.5f;
  int layer = 10;
  /// A page laid out on a rectangle larger than the screen shows, in canvas units (zero on an
  /// axis: the screen's size). On an axis where it is larger the canvas spans it, and `scroll`
  /// says how far its top-left lies beyond the screen's.
  Vec2 contentSize;
  /// Canvas units, kept within the content by the layout (reads as 0 where nothing overflows).
  Vec2 scroll;
};

}  // namespace bf
