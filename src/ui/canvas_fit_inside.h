#pragma once
// Keeps a whole screen of UI inside the window at any shape, and scrolls a page that a small
// window cannot show whole at a readable size.

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/ui_pointer.h"

namespace bf {

/// On a canvas: matches the reference width when the screen is narrower than the reference
/// shape and the reference height when it is wider, so the reference rectangle always fits.
/// A screen taller than wide may fit a rectangle of its own (`tallReference`), where the page
/// is laid out narrower. Never below `minScale` screen pixels per canvas unit: a window too
/// small for that shows part of the page, which a drag on its background scrolls and which
/// follows the focused button and the mouse wheel.
class CanvasFitInside : public UiPointerHandler {
 public:
  Vec2 wideReference{1280, 720};
  /// Zero: the wide one.
  Vec2 tallReference;
  /// Zero: none.
  float minScale = 0;
  /// The room kept round a focused button brought into view, in canvas units.
  static constexpr float kFocusMargin = 24;
  /// Canvas units a wheel's notch scrolls.
  static constexpr float kWheelStep = 60;

  void OnCreate() override { Fit(); }
  /// A page opens at its start.
  void OnActivate() override;
  void OnUpdate() override;
  void Fit();
  /// Whether the window shows only part of the page.
  bool Scrolls() const;
  void OnPointerDown(const PointerEvent& event) override { last_ = event.position; }
  void OnPointerDrag(const PointerEvent& event) override;
  bool OnWheel(const PointerEvent& event, Vec2 steps) override;
  bool TakesPointers() const override { return Scrolls(); }

 private:
  void FollowFocus();
  Vec2 last_;
  // The button last brought into view, on a screen of this size: a drag may then take it out
  // of view again, but a new focus or a resize brings it back.
  Handle<Object> followed_;
  Vec2 followedOn_;
};

}  // namespace bf
