#pragma once
// Pointers (fingers and the mouse) on the UI: each goes to the topmost element under it.

#include <array>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace bf {

class Scene;
class UiButton;

/// What a handler hears of one pointer. Positions are screen pixels, y down.
struct PointerEvent {
  std::int64_t pointerId = 0;
  Vec2 position;
  /// From where the pointer went down.
  Vec2 pressPosition;
  /// Screen pixels per canvas unit of the handler's rectangle.
  Vec2 scale{1, 1};
  /// The screen the UI is laid out on, in pixels (for FindUiNode).
  Vec2 screen{1280, 720};
};

/// A UI component that takes raw pointer presses (joysticks, touch buttons). It receives the
/// down of a pointer that lands on its rectangle and then every move and the up of that
/// pointer, wherever it goes, until the up.
class UiPointerHandler : public Component {
 public:
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  /// A mouse wheel turned over it (or over a button on it), `steps` notches: y > 0 away
  /// from the user, x > 0 to the right. Returns whether it used them; if not, the handler
  /// above it hears them.
  virtual bool OnWheel(const PointerEvent& /*event*/, Vec2 /*steps*/) { return false; }
  /// False while the handler takes no touches (a hidden control): the router keeps a finger
  /// that lands then and hands it over, held still or not, once this turns true.
  virtual bool TakesPointers() const { return true; }
};

/// Routes pointers to the scene's UI. Targets are UiImage (raycastTarget), UiButton,
/// UiScrollView and UiPointerHandler rectangles; the topmost one under the pointer takes it
/// and the nearest button, handler and scroll view on it or its parents act on it. A button
/// clicks on a down and an up inside it; moving a pointer farther than kDragThreshold on a
/// scroll view turns the press into a drag (the button under it is let go without a click).
/// Holds up to kMaxPointers pointers at once; allocates nothing.
class UiPointerRouter {
 public:
  static constexpr int kMaxPointers = 10;
  static constexpr float kDragThreshold = 8;

  explicit UiPointerRouter(Scene& scene) : scene_(scene) {}

  void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
  Vec2 ScreenSize() const { return screen_; }

  /// Returns whether a UI element took the pointer. The router holds it either way.
  bool PointerDown(std::int64_t id, Vec2 position);
  void PointerMove(std::int64_t id, Vec2 position);
  void PointerUp(std::int64_t id, Vec2 position);
  /// Gives each held pointer that no handler has (it went down on nothing, or on a control
  /// that took no touches then) to the handler now under it if that one takes touches, as a
  /// press where the pointer is. Call once a frame.
  void HandHeldPointers();
  /// A mouse wheel turned with the pointer at `position`: the nearest handler under it that
  /// takes pointers and uses the notches gets them. Returns whether one did.
  bool Wheel(Vec2 position, Vec2 steps);
  /// The button a pointer going down at `position` would press, or null.
  const UiButton* ButtonAt(Vec2 position);
  /// Lets every pointer go as if lifted where it is (focus lost, scene change).
  void ReleaseAll();
  int HeldCount() const;

 private:
  struct Pointer {
    bool active = false;
    std::int64_t id = 0;
    Vec2 press, last;
    Handle<Object> handler;  // the UiPointerHandler's object
    Handle<Object> button;
    Handle<Object> scroll;
    bool dragging = false;
    bool waiting = false;  // no handler took it yet
  };
  Pointer* Find(std::int64_t id);
  // What a pointer going down at `position` lands on; true when it hits a target at all.
  bool Aim(Vec2 position, Pointer& p);
  void EndDrag(Pointer& p, Vec2 position);

  Scene& scene_;
  Vec2 screen_{1280, 720};
  std::array<Pointer, kMaxPointers> pointers_{};
};

}  // namespace bf
