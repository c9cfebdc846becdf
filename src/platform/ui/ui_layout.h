#pragma once
// Where every UI rectangle lands on the screen: the canvas scaler, anchors, pivot, anchored
// position, size and local scale, worked out top-down from each canvas.

#include "platform/core/math.h"

namespace bf {

class Object;
class Scene;
class UiCanvas;
class UiRect;

/// One UI object placed on the screen. Screen boxes are in pixels, (0, 0) top-left, y down.
/// Valid only during the visit (objects may change afterwards).
struct UiNode {
  Object* object = nullptr;
  /// Null when the object has no UiRect: it then fills its parent's rectangle.
  const UiRect* rect = nullptr;
  const UiCanvas* canvas = nullptr;
  Aabb screen;
  /// The pivot on the screen.
  Vec2 pivot;
  /// Screen pixels per canvas unit, the canvas scaler and every local scale included.
  Vec2 scale{1, 1};
  /// Drawing and pointer hits are limited to this box (a scroll view clips its content).
  Aabb clip;
  /// The canvas's layer: canvases on higher layers draw and take pointers first.
  int canvasOrder = 0;
  /// Counts the nodes of one layout pass; later nodes draw on top of earlier ones.
  int sequence = 0;
};

/// Receives the nodes of a layout pass, parents before children, in drawing order.
class UiVisitor {
 public:
  virtual ~UiVisitor() = default;
  virtual void Visit(const UiNode& node) = 0;
};

/// Screen pixels per canvas unit: the reference resolution matched by width (0), height (1),
/// or blended in between on a log scale, so half way between two sizes means the same zoom.
float CanvasScale(const UiCanvas& canvas, Vec2 screen);

/// How far a canvas's content is scrolled on this screen: its `scroll` kept within the part of
/// `contentSize` the screen cannot show (0 on an axis that fits).
Vec2 CanvasScroll(const UiCanvas& canvas, Vec2 screen);

/// Where the whole of a canvas lies in screen pixels: the screen, or the scrolled content
/// where that is larger.
Aabb CanvasOnScreen(const UiCanvas& canvas, Vec2 screen);

/// Visits every active UI object under every active, enabled canvas of the scene. Inactive
/// objects and their children are skipped. Allocates nothing.
void LayoutUi(const Scene& scene, Vec2 screen, UiVisitor& visitor);

/// The node of one object (found through its parents up to its canvas). False when the object
/// is not under an active canvas.
bool FindUiNode(const Object& object, Vec2 screen, UiNode& out);

/// A screen-pixel distance in the canvas units of `node` (drags, joystick travel).
inline Vec2 ScreenToCanvasDelta(const UiNode& node, Vec2 pixels) {
  return {node.scale.x != 0 ? pixels.x / node.scale.x : 0,
          node.scale.y != 0 ? -pixels.y / node.scale.y : 0};
}

inline bool Contains(const Aabb& box, Vec2 p) {
  return p.x >= box.min.x && p.x < box.max.x && p.y >= box.min.y && p.y < box.max.y;
}

}  // namespace bf
