#pragma once
// Turns a scene into a render list: world sprites and text through the camera, then the screen
// pass (the UI).

#include "platform/core/math.h"
#include "platform/render/render_list.h"
#include "platform/render/world_view.h"

namespace bf {

class Scene;
class ScreenPass;

/// Reads the scene and fills a render list; never changes the scene. Keeps no pointers into
/// the scene between calls.
class DrawCollector {
 public:
  /// Everything `scene` shows on a screen of `screen` pixels, sorted back to front.
  void Collect(const Scene& scene, Vec2 screen, RenderList& out);
  /// The world view of the last Collect.
  const WorldView& View() const { return view_; }
  /// Drawn over the world on every Collect (the UI's); it must outlive the collector's use.
  void SetScreenPass(ScreenPass* pass) { screenPass_ = pass; }

 private:
  WorldView view_;
  ScreenPass* screenPass_ = nullptr;
};

}  // namespace bf
