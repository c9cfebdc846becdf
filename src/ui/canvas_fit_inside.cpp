/*
 * Each update works out again how the canvas scales to the window, then, on a page that overflows,
 * brings a newly focused button into view. Fit sets the state the rest reads: a contentSize above
 * zero marks a page that scrolls. Drag, wheel and focus change only the canvas's scroll, and each
 * passes the result through CanvasScroll.
 */
#include "ui/canvas_fit_inside.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_layout.h"
#include "ui/ui_focus.h"

namespace bf {

void CanvasFitInside::Fit() {
  UiCanvas* canvas = GetObject().Get<UiCanvas>();
  const Vec2 screen = GetApp().ScreenSize();
  if (!canvas || screen.x <= 0 || screen.y <= 0) return;
  // A square screen, or a tallReference with a side left at zero, takes the wide page.
  const bool tall = screen.y > screen.x && tallReference.x > 0 && tallReference.y > 0;
  const Vec2 page = tall ? tallReference : wideReference;
  canvas->referenceSize = page;
  canvas->contentSize = {};
  if (page.x <= 0 || page.y <= 0) return;
  // A 1600x720 window against a 1280x720 page gives 2.22 > 1.78, so the height is matched and the
  // spare room falls at the sides.
  const bool wider = screen.x / screen.y > page.x / page.y;
  canvas->fitHeight = wider ? 1.0f : 0.0f;
  if (minScale > 0 && CanvasScale(*canvas, screen) < minScale) {
    // The page keeps its own rectangle, drawn at the least scale, and the window shows a part.
    canvas->referenceSize = {screen.x / minScale, screen.y / minScale};
    canvas->fitHeight = 0;
    canvas->contentSize = page;
  }
  canvas->scroll = CanvasScroll(*canvas, screen);
}

void CanvasFitInside::OnActivate() {
  if (UiCanvas* canvas = GetObject().Get<UiCanvas>()) canvas->scroll = {};
  // Forgetting the last button lets the focused one be brought into view again on a reopened page.
  followed_ = {};
  Fit();
}

bool CanvasFitInside::Scrolls() const {
  const UiCanvas* canvas = GetObject().Get<UiCanvas>();
  return canvas && (canvas->contentSize.x > 0 || canvas->contentSize.y > 0);
}

void CanvasFitInside::OnUpdate() {
  Fit();
  if (Scrolls()) FollowFocus();
}

void CanvasFitInside::OnPointerDrag(const PointerEvent& event) {
  UiCanvas* canvas = GetObject().Get<UiCanvas>();
  const Vec2 step = event.position - last_;
  // Updated before the early return, so a page that starts to scroll in mid-drag does not jump by
  // the distance already covered.
  last_ = event.position;
  if (!canvas || !Scrolls() || event.scale.x <= 0 || event.scale.y <= 0) return;
  // The page stays under the finger.
  canvas->scroll = canvas->scroll - Vec2{step.x / event.scale.x, step.y / event.scale.y};
  canvas->scroll = CanvasScroll(*canvas, event.screen);
}

bool CanvasFitInside::OnWheel(const PointerEvent& event, Vec2 steps) {
  UiCanvas* canvas = GetObject().Get<UiCanvas>();
  if (!canvas || !Scrolls()) return false;
  const Vec2 was = CanvasScroll(*canvas, event.screen);
  // A page that only overflows sideways takes the usual wheel sideways.
  const bool across =
      canvas->contentSize.y * CanvasScale(*canvas, event.screen) <= event.screen.y + 0.5f;
  // With steps.y = 1 the scroll changes by -60 units, along x when across and along y otherwise.
  const Vec2 turn = across ? Vec2{steps.x - steps.y, 0} : Vec2{steps.x, -steps.y};
  canvas->scroll = was + turn * kWheelStep;
  canvas->scroll = CanvasScroll(*canvas, event.screen);
  return true;
}

// Keys and pads move the focus to buttons the window does not show: the page scrolls to them.
void CanvasFitInside::FollowFocus() {
  UiFocus* focus = GetScene().FindComponent<UiFocus>();
  Object* focused = focus ? focus->Focused() : nullptr;
  UiCanvas* canvas = GetObject().Get<UiCanvas>();
  const Vec2 screen = GetApp().ScreenSize();
  UiNode node;
  if (!focused || (focused == followed_.Get() && screen == followedOn_) || !canvas ||
      !FindUiNode(*focused, screen, node) || node.canvas != canvas)
    return;
  // Recorded only once the button's node is found on this canvas; until then each update tries
  // again.
  followed_ = focused->GetHandle();
  followedOn_ = screen;
  const float s = CanvasScale(*canvas, screen);
  const float margin = kFocusMargin * s;
  Vec2 shift;
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = axis ? node.screen.min.y : node.screen.min.x;
    const float hi = axis ? node.screen.max.y : node.screen.max.x;
    const float size = axis ? screen.y : screen.x;
    float d = 0;
    if (lo < margin) d = lo - margin;
    if (hi > size - margin) d = std::max(d, hi - (size - margin));
    // In a 300-pixel window with a margin of 24, a button from 10 to 330 first gets d = 54, which
    // would put its start at -44; d = 10 puts it at 0.
    if (lo - d < 0) d = lo;  // a button larger than the window shows its start
    (axis ? shift.y : shift.x) = d / s;
  }
  canvas->scroll = canvas->scroll + shift;
  canvas->scroll = CanvasScroll(*canvas, screen);
}

}  // namespace bf
