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
};

}  // namespace bf
