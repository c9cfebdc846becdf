#pragma once
// Draws the UI: every canvas's images and text, through the render list, over the world.

#include <cstdint>

#include "platform/render/screen_pass.h"

namespace bf {

/// The draw collector's screen pass for the UI (hand it to DrawCollector::SetScreenPass).
/// Allocates nothing once the render list is warm.
class UiDrawer : public ScreenPass {
 public:
  void Draw(const Scene& scene, Vec2 screen, RenderList& out) override;
};

}  // namespace bf
