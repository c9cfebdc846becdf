#pragma once
// Draws a render list with an SDL renderer: the atlas and the pixel font as two textures.

#include <unordered_set>

#include "platform/draw_collector.h"
#include "platform/image.h"
#include "platform/render_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bf {

class Scene;

/// Owns its two textures; the SDL renderer must outlive it. Drawing changes no game state.
class SdlSceneRenderer {
 public:
  /// Uploads `atlas` (RGBA) and the pixel font to `renderer`. With `sprites`, the sprites
  /// without a transparent pixel are drawn without blending (much cheaper in software).
  SdlSceneRenderer(SDL_Renderer* renderer, const Image& atlas,
                   const SpriteAtlas* sprites = nullptr);
  ~SdlSceneRenderer();
  SdlSceneRenderer(const SdlSceneRenderer&) = delete;
  SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

  /// Clears the target and draws what `scene` shows on it (the renderer's output size).
  void DrawScene(const Scene& scene);
  /// Draws a list already collected for a target of this renderer's size.
  void DrawList(const RenderList& list);
  /// The renderer's output size in pixels.
  Vec2 OutputSize() const;
  const RenderList& LastList() const { return list_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* atlas_ = nullptr;
  SDL_Texture* opaqueAtlas_ = nullptr;  // the same pixels, drawn without blending
  std::unordered_set<Sprite> opaque_;
  SDL_Texture* font_ = nullptr;
  DrawCollector collector_;
  RenderList list_;
};

}  // namespace bf
