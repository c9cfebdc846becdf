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
  if (raw >= 1 && std::floor(raw) / raw >= kIntegerFill) scale = std::floor(raw);
  v.pixelScale = scale;
  v.pixelsPerUnit = scale / SpriteAtlas::kUnitsPerPixel;
  const float fill = raw > 0 ? scale / raw : 1;
  const Vec2 size{std::round(screen.x * fill), std::round(screen.y * fill)};
  const Vec2 min{std::floor((screen.x - size.x) * 0.5f), std::floor((screen.y - size.y) * 0.5f)};
  v.viewport = {min, min + size};
  return v;
}

}  // namespace bf
