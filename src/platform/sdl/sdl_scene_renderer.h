#pragma once
// Draws a render list with an SDL renderer: the atlas and the pixel font as two textures, and
// the static layer from cached pictures.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/draw_collector.h"
#include "platform/render/image.h"
#include "platform/render/render_list.h"
#include "platform/ui/ui_drawer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace bf {

class Scene;

/// Owns its textures; the SDL renderer must outlive it. Drawing changes no game state.
///
/// Static-layer sprites that follow each other in the draw order on the same layer
/// (a run) are drawn into a picture the size of the target once, then shown with one copy per
/// frame while the run's fingerprint (what its quads look like and where) stays the same. Only
/// sprites whose pixels are fully opaque or fully clear, drawn at full alpha, join a run, so
/// the cached picture gives the same pixels as drawing them one by one.
class SdlSceneRenderer {
 public:
  /// Uploads `atlas` (RGBA) and the pixel font to `renderer`. With `sprites`, static-layer
  /// sprites may be cached, and on SDL's software renderer the sprites without a transparent
  /// pixel are drawn without blending (much cheaper there).
  SdlSceneRenderer(SDL_Renderer* renderer, const Image& atlas,
                   const SpriteAtlas* sprites = nullptr);
  ~SdlSceneRenderer();
  SdlSceneRenderer(const SdlSceneRenderer&) = delete;
  SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

  /// Clears the target and draws what `scene` shows on it (the renderer's output size).
  void DrawScene(const Scene& scene);
  /// Collects what `scene` shows and draws it only when it differs from the last picture
  /// drawn (or a redraw was asked for); true when it drew, and the target wants presenting.
  bool DrawSceneIfChanged(const Scene& scene);
  /// The next DrawSceneIfChanged draws whatever the list (the window was uncovered, resized).
  void ForceRedraw() { drawnFingerprint_.reset(); }
  /// Draws a list already collected for a target of this renderer's size.
  void DrawList(const RenderList& list);
  /// The renderer's output size in pixels.
  Vec2 OutputSize() const;
  const RenderList& LastList() const { return list_; }

  /// Draws once with each texture and blend a frame uses, into a small picture nobody sees: a
  /// GPU renderer compiles its shaders then (each compile waits on the GPU), not in the first
  /// frame, which a browser already holds up while it reads the picture back.
  void WarmUp();

  /// On by default where the renderer has render targets; off draws every sprite by itself.
  void SetStaticLayerCache(bool on) { cache_ = on; }
  /// Forgets the cached pictures, for when their textures may have lost their pixels.
  void InvalidateStaticLayers();
  /// Cached pictures shown in the last frame, and how many of them were redrawn first.
  int CachedLayersShown() const { return layersShown_; }
  int CachedLayersRedrawn() const { return layersRedrawn_; }

 private:
  struct Rect {
    int x = -1, y = -1, w = -1, h = -1;
    bool operator==(const Rect&) const = default;
  };
  struct StaticLayer {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t run = 0;  // the layer key and the run's index within it
    std::uint64_t fingerprint = 0;
    bool valid = false;
    std::uint64_t lastFrame = 0;
  };
  // Each layer holds a picture the size of the target; a few cover every map we draw.
  static constexpr std::size_t kMaxLayers = 8;
  // Shorter runs draw faster one by one than through a picture.
  static constexpr std::size_t kMinRun = 8;

  /// Uploads the atlas picture again after SpriteAtlas::MarkChanged; true when it did.
  bool UploadChangedAtlas();
  bool Cacheable(const DrawItem& item) const;
  void Draw(const DrawItem& item);
  void SetClip(const Rect& clip);
  void FillOpaque(const SDL_Rect* rect, Color color);
  // With `ground`, the run is the first thing drawn in the view and its picture holds that
  // background colour under the sprites.
  bool DrawRun(const DrawItem* first, const DrawItem* last, std::uint64_t run, const Color* ground);
  StaticLayer* LayerFor(std::uint64_t run);
  // SDL's software renderer turns or mirrors a quad through scratch surfaces it allocates on
  // every call, so there a quarter-turned or mirrored atlas sprite comes from a picture turned
  // once. False when the quad must take SDL's own way.
  bool DrawTurned(const DrawItem& item, const SDL_Rect& dst, std::uint32_t tint);

  SDL_Renderer* renderer_;
  SDL_Texture* atlas_ = nullptr;
  const SpriteAtlas* sprites_ = nullptr;
  int revision_ = 0;
  SDL_Texture* opaqueAtlas_ = nullptr;  // the same pixels, drawn without blending
  std::unordered_set<Sprite> opaque_;
  std::unordered_set<Sprite> solidOrClear_;  // every pixel's alpha is 0 or 255
  int fontTop_ = 0;                          // the font's first row in atlas_
  UiDrawer uiDrawer_;
  DrawCollector collector_;
  RenderList list_;

  std::optional<std::uint64_t> drawnFingerprint_;
  bool targets_ = false;
  bool cache_ = true;
  std::vector<StaticLayer> layers_;
  std::uint64_t frame_ = 0;
  int outputW_ = 0, outputH_ = 0;
  int layersShown_ = 0, layersRedrawn_ = 0;
  // What the renderer is set to, so that only real changes flush SDL's batch.
  Rect clip_;
  std::uint32_t atlasTint_ = 0, opaqueTint_ = 0, tintedTint_ = 0;
  // Software renderer only: a copy for tinted quads, so the plain one never changes mode.
  SDL_Texture* atlasTinted_ = nullptr;

  struct TurnedSprite {
    SDL_Texture* texture = nullptr;
    std::uint32_t tint = 0xFFFFFFFF;
  };
  // Every tank's frames in four turns fit many times over.
  static constexpr std::size_t kMaxTurned = 2048;
  bool software_ = false;
  std::unordered_map<std::uint64_t, TurnedSprite> turned_;  // by source box and turn
};

}  // namespace bf
