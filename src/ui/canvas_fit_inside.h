#pragma once
// Keeps a whole screen of UI inside the window at any shape.

#include "platform/core/component.h"

namespace bf {

/// On a canvas: matches the reference width when the screen is narrower than the reference
/// shape and the reference height when it is wider, so the reference rectangle always fits.
class CanvasFitInside : public Component {
 public:
  void OnCreate() override { Fit(); }
  void OnUpdate() override { Fit(); }
  void Fit();
};

}  // namespace bf
