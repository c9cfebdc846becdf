#pragma once
// A pass drawn over the world in screen pixels, by a room above render (the UI).

#include "platform/core/math.h"

namespace bf {

class RenderList;
class Scene;

/// Adds the quads of the trees under the scene's screen roots to the render list, in screen
/// pixels, on RenderList::kScreenLayer. The draw collector calls it after the world.
class ScreenPass {
 public:
  virtual ~ScreenPass() = default;
  virtual void Draw(const Scene& scene, Vec2 screen, RenderList& out) = 0;
};

}  // namespace bf
