#include "ui/canvas_fit_inside.h"

#include "platform/engine.h"
#include "platform/ui/ui_canvas.h"

namespace bf {

void CanvasFitInside::Fit() {
  UiCanvas* canvas = GetObject().Get<UiCanvas>();
  const Vec2 screen = GetApp().ScreenSize();
  if (!canvas || screen.y <= 0) return;
  const bool tall = screen.y > screen.x && tallReference.x > 0 && tallReference.y > 0;
  canvas->referenceSize = tall ? tallReference : wideReference;
  if (canvas->referenceSize.y <= 0) return;
  const bool wider = screen.x / screen.y > canvas->referenceSize.x / canvas->referenceSize.y;
  canvas->fitHeight = wider ? 1.0f : 0.0f;
}

}  // namespace bf
