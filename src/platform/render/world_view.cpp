/*
 * Fits the camera's view to the screen: a scale from the height, lowered when a minimum width
 * needs it, then cut to a whole number if that shrinks it little.
 */
#include "platform/render/world_view.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

WorldView WorldView::Compute(const Camera* camera, Vec2 cameraPosition, Vec2 screen) {
  WorldView v;
  v.center = cameraPosition;
  v.screen = screen;
  const float ortho = camera && camera->orthographicSize > 0 ? camera->orthographicSize : 3.6f;
  float perUnit = screen.y / (2 * ortho);
  if (camera && camera->minVisibleWidth > 0) {
    perUnit = std::min(perUnit, screen.x / camera->minVisibleWidth);
  }
  const float raw = perUnit * SpriteAtlas::kUnitsPerPixel;
  float scale = raw;
  // Raw 2.2 becomes 2, as 2 / 2.2 is about 0.91; raw 1.5 stays, as 1 / 1.5 is only about 0.67.
  if (raw >= 1 && std::floor(raw) / raw >= kIntegerFill) scale = std::floor(raw);
  v.pixelScale = scale;
  v.pixelsPerUnit = scale / SpriteAtlas::kUnitsPerPixel;
  v.viewport = {{0, 0}, screen};
  return v;
}

}  // namespace bf
