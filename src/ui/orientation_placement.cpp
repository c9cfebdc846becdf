#include "ui/orientation_placement.h"

#include "platform/engine.h"
#include "platform/ui/ui_rect.h"

namespace bf {

void OrientationPlacement::Place() {
  UiRect* rect = GetObject().Get<UiRect>();
  if (!rect) return;
  const Vec2 screen = GetApp().ScreenSize();
  const bool upright = screen.y > screen.x;
  rect->offset = upright ? tall : wide;
  const Vec2 size = upright ? tallSize : wideSize;
  if (size.x > 0 && size.y > 0) rect->size = size;
  // Left alone unless asked: a tween may be scaling it.
  if (tallScale != 1) {
    const float scale = upright ? tallScale : 1;
    GetObject().SetLocalScale({scale, scale, 1});
  }
}

}  // namespace bf
