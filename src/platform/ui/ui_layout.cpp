/*
 * Works out screen boxes top-down. CanvasFrame makes the starting Frame, ChildFrame derives each
 * child's Frame from its parent's, and MakeNode converts a Frame from y-up pixels to the y-down
 * UiNode that callers see. LayoutUi runs this over the whole scene through Walker, while
 * FindUiNode follows a single parent chain with the same functions. The two must go on sharing
 * them, or hits and drags would no longer match what is drawn.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace bf {
namespace {

// Working form in y-up pixels: the pivot's place, scale, own size in units and pivot fraction.
struct Frame {
  Vec2 pivotPx;
  Vec2 scale;
  Vec2 size;
  Vec2 pivot;
};

template <class T>
T* ActiveComponent(const Object& o) {
  T* t = o.Get<T>();
  return t && t->Enabled() ? t : nullptr;
}

// Places the child's pivot relative to the parent's pivot, in parent units, then scales to pixels.
// Under a 1280 x 720 parent with a centred pivot at scale 1, anchors (0, 0) and offset (190, 190)
// give local (-450, -170), which lands at (190, 190) from the bottom left.
Frame ChildFrame(const Frame& parent, const Object& child, const UiRect* rect) {
  const Vec3 ls = child.LocalScale();
  Frame f;
  if (!rect) {
    // Without a rectangle the child takes over the parent's box, but its own local scale still
    // applies below, about the parent's pivot.
    f = parent;
  } else {
    const Vec2 pmin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    const Vec2 aMin{pmin.x + rect->anchorMin.x * parent.size.x,
                    pmin.y + rect->anchorMin.y * parent.size.y};
    const Vec2 aMax{pmin.x + rect->anchorMax.x * parent.size.x,
                    pmin.y + rect->anchorMax.y * parent.size.y};
    const Vec2 local{aMin.x + (aMax.x - aMin.x) * rect->pivot.x + rect->offset.x,
                     aMin.y + (aMax.y - aMin.y) * rect->pivot.y + rect->offset.y};
    // `size` is added to the anchor span: with anchors 0 and 1 on an axis, a size of -20 gives the
    // parent's extent less 20.
    f.size = Vec2{aMax.x - aMin.x + rect->size.x, aMax.y - aMin.y + rect->size.y};
    f.pivot = rect->pivot;
    f.pivotPx = {parent.pivotPx.x + parent.scale.x * local.x,
                 parent.pivotPx.y + parent.scale.y * local.y};
  }
  f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
  return f;
}

UiNode MakeNode(const Frame& f, Object& object, const UiCanvas* canvas, float screenH,
                const Aabb& parentClip) {
  UiNode n;
  n.object = &object;
  n.rect = object.Get<UiRect>();
  n.canvas = canvas;
  const float x0 = f.pivotPx.x - f.pivot.x * f.size.x * f.scale.x;
  const float x1 = x0 + f.size.x * f.scale.x;
  const float y0 = f.pivotPx.y - f.pivot.y * f.size.y * f.scale.y;
  const float y1 = y0 + f.size.y * f.scale.y;
  // Min and max are sorted because a negative scale swaps the edges; the y flip swaps top and
  // bottom as well.
  n.screen = {{std::min(x0, x1), screenH - std::max(y0, y1)},
              {std::max(x0, x1), screenH - std::min(y0, y1)}};
  n.pivot = {f.pivotPx.x, screenH - f.pivotPx.y};
  n.scale = f.scale;
  n.clip = parentClip;
  if (ActiveComponent<UiScrollView>(object)) {
    // Nested scroll views intersect. If the boxes do not overlap, min ends up beyond max and
    // Contains is false for every point.
    n.clip = {
        {std::max(parentClip.min.x, n.screen.min.x), std::max(parentClip.min.y, n.screen.min.y)},
        {std::min(parentClip.max.x, n.screen.max.x), std::min(parentClip.max.y, n.screen.max.y)}};
  }
  n.canvasOrder = canvas ? canvas->layer : 0;
  return n;
}

Frame CanvasFrame(const UiCanvas& canvas, Vec2 screen) {
  const float s = CanvasScale(canvas, screen);
  const Vec2 view{screen.x / s, screen.y / s};
  const Vec2 size{std::max(view.x, canvas.contentSize.x), std::max(view.y, canvas.contentSize.y)};
  // For a 1280 x 720 screen at scale 1, content 1000 high and scrolled by 100 has its pivot at y
  // 720 - (500 - 100) = 320, so its top edge is at 820, 100 above the screen.
  const Vec2 scroll = CanvasScroll(canvas, screen);
  // y up: the content's top-left sits `scroll` beyond the screen's top-left.
  return Frame{{(size.x * 0.5f - scroll.x) * s, screen.y - (size.y * 0.5f - scroll.y) * s},
               {s, s},
               size,
               {0.5f, 0.5f}};
}

class Walker {
 public:
  Walker(Vec2 screen, UiVisitor& visitor) : screen_(screen), visitor_(visitor) {}

  void Search(Object& object) {
    if (!object.IsActiveInTree()) return;
    if (const UiCanvas* canvas = ActiveComponent<UiCanvas>(object)) {
      canvas_ = canvas;
      const Frame f = CanvasFrame(*canvas, screen_);
      const Aabb all{{0, 0}, screen_};
      UiNode n = MakeNode(f, object, canvas, screen_.y, all);
      // The canvas's own node reports the screen, while its children are laid out in `f`, which
      // may span larger content.
      n.screen = all;
      Emit(n);
      for (Object* child : object.Children()) Walk(*child, f, n.clip);
      // The search stops here: a canvas nested below is walked as an ordinary object of this one.
      return;
    }
    for (Object* child : object.Children()) Search(*child);
  }

 private:
  void Walk(Object& object, const Frame& parent, const Aabb& clip) {
    // The object's own flag is enough, since the walk gets here only through active parents.
    if (!object.IsActive()) return;
    const Frame f = ChildFrame(parent, object, object.Get<UiRect>());
    UiNode n = MakeNode(f, object, canvas_, screen_.y, clip);
    Emit(n);
    for (Object* child : object.Children()) Walk(*child, f, n.clip);
  }
  void Emit(UiNode& n) {
    n.sequence = sequence_++;
    visitor_.Visit(n);
  }

  Vec2 screen_;
  UiVisitor& visitor_;
  const UiCanvas* canvas_ = nullptr;
  int sequence_ = 0;
};

}  // namespace

float CanvasScale(const UiCanvas& canvas, Vec2 screen) {
  const Vec2 ref = canvas.referenceSize;
  if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float m = std::clamp(canvas.fitHeight, 0.0f, 1.0f);
  const float logW = std::log2(screen.x / ref.x);
  const float logH = std::log2(screen.y / ref.y);
  // Blends the logarithms: at 2560 x 720 against 1280 x 720 the ratios are 2 and 1, and a blend of
  // 0.5 gives 2^0.5, about 1.41, not 1.5.
  return std::exp2(logW + (logH - logW) * m);
}

Vec2 CanvasScroll(const UiCanvas& canvas, Vec2 screen) {
  const float s = CanvasScale(canvas, screen);
  // The part that does not fit: content 1000 high on a view of 720 can scroll by 280.
  const Vec2 room{std::max(canvas.contentSize.x - screen.x / s, 0.0f),
                  std::max(canvas.contentSize.y - screen.y / s, 0.0f)};
  return {std::clamp(canvas.scroll.x, 0.0f, room.x), std::clamp(canvas.scroll.y, 0.0f, room.y)};
}

Aabb CanvasOnScreen(const UiCanvas& canvas, Vec2 screen) {
  const Frame f = CanvasFrame(canvas, screen);
  // The x scale serves both axes because CanvasFrame sets them equal.
  const Vec2 half = f.size * (f.scale.x * 0.5f);
  return {{f.pivotPx.x - half.x, screen.y - f.pivotPx.y - half.y},
          {f.pivotPx.x + half.x, screen.y - f.pivotPx.y + half.y}};
}

void LayoutUi(const Scene& scene, Vec2 screen, UiVisitor& visitor) {
  Walker walker(screen, visitor);
  for (Object* root : scene.Roots()) walker.Search(*root);
}

bool FindUiNode(const Object& object, Vec2 screen, UiNode& out) {
  if (!object.IsActiveInTree()) return false;
  // The chain from the canvas down to the object, short enough for the stack.
  const Object* chain[64];
  int depth = 0;
  const UiCanvas* canvas = nullptr;
  for (const Object* o = &object; o && depth < 64; o = o->Parent()) {
    chain[depth++] = o;
    if ((canvas = ActiveComponent<UiCanvas>(*o))) break;
  }
  // Also reached when 64 levels hold no canvas; `out` is still untouched then.
  if (!canvas) return false;
  Frame f = CanvasFrame(*canvas, screen);
  const Aabb all{{0, 0}, screen};
  out = MakeNode(f, const_cast<Object&>(*chain[depth - 1]), canvas, screen.y, all);
  out.screen = all;
  // Starts just below the canvas, which is the chain's last entry, and ends at the object itself,
  // passing each clip down.
  for (int i = depth - 2; i >= 0; --i) {
    Object& o = const_cast<Object&>(*chain[i]);
    f = ChildFrame(f, o, o.Get<UiRect>());
    out = MakeNode(f, o, canvas, screen.y, out.clip);
  }
  return true;
}

}  // namespace bf
