#include "ui/orientation_placement.h"

#include "platform/engine.h"
#include "platform/ui/ui_rect.h"

namespace bf {

void OrientationPlacement::Place() {
  UiRect* rect = GetObject().Get<UiRect>();
  if (!rect) return;
  const Vec2 screen = GetApp().ScreenSize();
  rect->offset = screen.y > screen.x ? tall : wide;
}

}  // namespace bf
