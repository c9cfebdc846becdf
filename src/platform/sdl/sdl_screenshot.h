#pragma once
// Pictures without a display: the window's drawing code on an offscreen software target.

#include <string>

#include "platform/render/image.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

class Scene;

/// Draws `scene` with the sprites of `atlas` into a `width` x `height` offscreen picture. Needs no
/// video driver or window. An empty picture (logged) if SDL cannot make the target.
Image RenderOffscreen(const Scene& scene, const SpriteAtlas& atlas, int width, int height);
/// The same from a bare atlas picture (every sprite drawn blended).
Image RenderOffscreen(const Scene& scene, const Image& atlas, int width, int height);
/// Writes a PNG file; false (logged) on failure.
bool SavePngFile(const Image& image, const std::string& path);

}  // namespace bf
