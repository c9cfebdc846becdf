#pragma once
// Keeps a whole screen of UI inside the window at any shape.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

/// On a canvas: matches the reference width when the screen is narrower than the reference
/// shape and the reference height when it is wider, so the reference rectangle always fits.
/// A screen taller than wide may fit a rectangle of its own (`tallReference`), where the page
/// is laid out narrower.
class CanvasFitInside : public Component {
 public:
  Vec2 wideReference{1280, 720};
  /// Zero: the wide one.
  Vec2 tallReference;

  void OnCreate() override { Fit(); }
  void OnUpdate() override { Fit(); }
  void Fit();
};

}  // namespace bf
