/*
 * Draws a list of textured and plain quads with SDL's 2D renderer, sparing draw calls and state
 * changes. A scene is collected into the list, and DrawList walks it in order: long runs of static
 * sprites go through cached render-target pictures, the rest straight to Draw. Fingerprints decide
 * whether a cached picture, or the whole frame, has to be drawn again. The clip and texture tints
 * last sent to SDL are remembered, so code that changes them in SDL must keep those records in
 * step. Atlas changes have to be picked up before drawing, because they make cached pictures and
 * turned copies stale.
 */
#include "platform/sdl/sdl_scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/pixel_font.h"

namespace bf {
namespace {

// An empty image becomes one clear pixel, so a null result means that SDL failed. The caller owns
// the texture.
SDL_Texture* Upload(SDL_Renderer* renderer, const Image& image) {
  static const std::uint8_t kClear[4] = {0, 0, 0, 0};
  const bool empty = image.width <= 0 || image.height <= 0 || image.rgba.empty();
  const int w = empty ? 1 : image.width, h = empty ? 1 : image.height;
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    LogError("render", std::string("cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  // The row length handed to SDL is w * 4 bytes, so the image's rows must be packed without
  // padding.
  SDL_UpdateTexture(t, nullptr, empty ? kClear : image.rgba.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

// Clamping comes first, so a value out of range cannot wrap around in eight bits. 0.5 gives 127.5,
// which rounds to 128.
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Which alpha values the sprite's pixels take: bit 0 for clear, 1 for opaque, 2 for partial.
int AlphaKinds(const Image& atlas, const SpriteFrame& f) {
  // A frame reaching outside the atlas counts as partly transparent. No pixel is read out of
  // bounds, and the sprite gets neither the opaque nor the cached path.
  if (f.x < 0 || f.y < 0 || f.x + f.w > atlas.width || f.y + f.h > atlas.height) return 4;
  int kinds = 0;
  for (int y = f.y; y < f.y + f.h; ++y) {
    for (int x = f.x; x < f.x + f.w; ++x) {
      const std::uint8_t a = atlas.At(x, y)[3];
      kinds |= a == 0 ? 1 : a == 255 ? 2 : 4;
    }
  }
  // 2 means fully opaque, 3 a mix of clear and opaque pixels, and 4 or more that some pixel is
  // partly transparent.
  return kinds;
}

// The result depends on the order of the values, so the same quads in another order give another
// fingerprint.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 31);
}

// Packs the raw bit patterns, so even the smallest change of a float shows. 0.0 and -0.0 differ
// too, which costs no more than a needless redraw.
std::uint64_t Bits(float a, float b) {
  std::uint32_t x, y;
  std::memcpy(&x, &a, 4);
  std::memcpy(&y, &b, 4);
  return (std::uint64_t(x) << 32) | y;
}

// Everything about a quad that shows in its pixels.
std::uint64_t Fingerprint(std::uint64_t h, const DrawItem& item) {
  h = Mix(h, Bits(item.x, item.y));
  h = Mix(h, Bits(item.w, item.h));
  h = Mix(h, (std::uint64_t(std::uint32_t(item.srcX)) << 32) | std::uint32_t(item.srcY));
  h = Mix(h, (std::uint64_t(std::uint32_t(item.srcW)) << 32) | std::uint32_t(item.srcH));
  h = Mix(h, Bits(item.angle, item.cx));
  h = Mix(h, Bits(item.cy, static_cast<float>(item.mirrorX + 2 * item.mirrorY)));
  // Colours count as the eight-bit values that reach the screen, so a fade step too small to
  // change a channel causes no redraw.
  h = Mix(h, (std::uint64_t(Channel(item.color.r)) << 24) | (Channel(item.color.g) << 16) |
                 (Channel(item.color.b) << 8) | Channel(item.color.a));
  // This is the sprite's address, not its pixels: new atlas pixels leave the fingerprint as it
  // was, which is why UploadChangedAtlas has to invalidate the layers itself.
  h = Mix(h, reinterpret_cast<std::uintptr_t>(item.sprite));
  return h;
}

}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, const Image& atlas,
                                   const SpriteAtlas* sprites)
    : renderer_(renderer), sprites_(sprites) {
  collector_.SetScreenPass(&uiDrawer_);
  // The font sits below the atlas in one texture: a label over a picture then draws in the
  // same batch, not a texture switch and a draw call of its own each.
  const Image font = PixelFont::BuildImage();
  // Draw adds this to the source row of font quads: with an atlas 1024 rows high, font row 8 is
  // read from row 1032.
  fontTop_ = atlas.height;
  Image both(std::max(atlas.width, font.width), atlas.height + font.height);
  for (int y = 0; y < atlas.height; ++y) {
    std::copy_n(atlas.At(0, y), std::size_t{4} * atlas.width, both.At(0, y));
  }
  for (int y = 0; y < font.height; ++y) {
    std::copy_n(font.At(0, y), std::size_t{4} * font.width, both.At(0, fontTop_ + y));
  }
  atlas_ = Upload(renderer, both);
  // Only SDL's software renderer pays for blending an opaque sprite; elsewhere the second copy
  // of the atlas for it would double the upload, a browser's start, for nothing.
  SDL_RendererInfo info{};
  const bool software =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software) atlasTinted_ = Upload(renderer, both);
  software_ = software && sprites;
  if (software_) turned_.reserve(kMaxTurned);
  if (sprites) {
    revision_ = sprites->Revision();
    for (const auto& [name, frame] : sprites->Sprites()) {
      const int kinds = AlphaKinds(atlas, frame);
      // Both sets hold frame addresses, and Draw looks up the item's sprite pointer in them. The
      // atlas object must therefore outlive the renderer and keep its frames in place.
      if (kinds == 2 && software) opaque_.insert(&frame);
      if (kinds <= 3) solidOrClear_.insert(&frame);
    }
    if (!opaque_.empty()) {
      // This copy has no font rows, which is enough because Draw picks it for atlas quads alone.
      // If the upload fails, those sprites fall back to the blended atlas.
      opaqueAtlas_ = Upload(renderer, atlas);
      if (opaqueAtlas_) SDL_SetTextureBlendMode(opaqueAtlas_, SDL_BLENDMODE_NONE);
    }
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // Texture colour and clip changes cost a flush of SDL's batch (and, on its software renderer,
  // a new blit map): only real ones are made, from frame to frame.
  atlasTint_ = opaqueTint_ = tintedTint_ = 0xFFFFFFFF;
  targets_ = SDL_RenderTargetSupported(renderer) == SDL_TRUE;
  // LayerFor hands out pointers into this vector and stops at kMaxLayers, so with the full
  // capacity reserved adding a layer does not move the others.
  layers_.reserve(kMaxLayers);
}

// The SDL renderer is not owned, but it must still exist here: SDL frees a renderer's textures
// along with it.
SdlSceneRenderer::~SdlSceneRenderer() {
  if (atlas_) SDL_DestroyTexture(atlas_);
  if (opaqueAtlas_) SDL_DestroyTexture(opaqueAtlas_);
  if (atlasTinted_) SDL_DestroyTexture(atlasTinted_);
  for (StaticLayer& layer : layers_) {
    if (layer.texture) SDL_DestroyTexture(layer.texture);
  }
  for (auto& [key, turned] : turned_) {
    if (turned.texture) SDL_DestroyTexture(turned.texture);
  }
}

Vec2 SdlSceneRenderer::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Runs an opaque fill, a blended fill and a copy from each atlas texture once into a tiny
// throwaway target, so the first real frame need not wait for that setup.
void SdlSceneRenderer::WarmUp() {
  if (!targets_) return;
  constexpr int kSide = 4;
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kSide, kSide);
  if (!target) return;
  if (SDL_SetRenderTarget(renderer_, target) == 0) {
    const SDL_Rect box{0, 0, kSide, kSide}, pixel{0, 0, 1, 1};
    FillOpaque(&box, {0, 0, 0, 1});
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &box);
    for (SDL_Texture* texture : {atlas_, opaqueAtlas_, atlasTinted_}) {
      if (texture) SDL_RenderCopy(renderer_, texture, &pixel, &box);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    // Sent now: the shaders compile in this step.
    SDL_RenderFlush(renderer_);
  }
  SDL_DestroyTexture(target);
}

void SdlSceneRenderer::InvalidateStaticLayers() {
  ForceRedraw();
  // The textures are kept and marked stale, so the next DrawRun repaints them without allocating
  // anew.
  for (StaticLayer& layer : layers_) layer.valid = false;
}

void SdlSceneRenderer::DrawScene(const Scene& scene) {
  UploadChangedAtlas();
  collector_.Collect(scene, OutputSize(), list_);
  DrawList(list_);
}

// Pictures drawn anew while the game runs (own stages' thumbnails) reach the textures here.
bool SdlSceneRenderer::UploadChangedAtlas() {
  if (!sprites_ || sprites_->Revision() == revision_) return false;
  revision_ = sprites_->Revision();
  const Image& image = sprites_->image;
  // Covers the atlas part alone, so the font rows below survive. The image must keep the size it
  // had in the constructor, as neither the textures nor fontTop_ are adjusted here.
  const SDL_Rect area{0, 0, image.width, image.height};
  for (SDL_Texture* texture : {atlas_, opaqueAtlas_, atlasTinted_})
    if (texture) SDL_UpdateTexture(texture, &area, image.rgba.data(), image.width * 4);
  for (auto& [key, turned] : turned_) {
    if (turned.texture) SDL_DestroyTexture(turned.texture);
  }
  // Turned copies hold pixels of the old atlas. DrawTurned makes them again when they are next
  // needed.
  turned_.clear();
  InvalidateStaticLayers();
  return true;
}

bool SdlSceneRenderer::DrawSceneIfChanged(const Scene& scene) {
  // Forgets the last frame, so that the comparison below leads to a redraw with the new pixels.
  if (UploadChangedAtlas()) drawnFingerprint_ = 0;
  const Vec2 size = OutputSize();
  collector_.Collect(scene, size, list_);
  // The size counts too: an empty scene looks the same at every size but must fill the window.
  const std::uint64_t fingerprint = list_.Fingerprint() ^
                                    (static_cast<std::uint64_t>(size.x) << 40) ^
                                    (static_cast<std::uint64_t>(size.y) << 20);
  // False tells the caller that nothing was drawn and the last picture still holds.
  if (drawnFingerprint_ == fingerprint) return false;
  DrawList(list_);
  drawnFingerprint_ = fingerprint;
  return true;
}

// Sends a clip to SDL when it differs from the remembered one. Code that changes SDL's clip by
// another way resets clip_ to empty; since callers pass no empty clip, the next one then goes
// through.
void SdlSceneRenderer::SetClip(const Rect& c) {
  if (c == clip_) return;
  clip_ = c;
  const SDL_Rect r{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

namespace {
// The integer-rounding the draw itself uses, so the cached picture matches it.
SDL_Rect DestOf(const DrawItem& item) {
  // The casts cut toward zero: 10.7 becomes 10 and -0.5 becomes 0.
  return {static_cast<int>(item.x), static_cast<int>(item.y), static_cast<int>(item.w),
          static_cast<int>(item.h)};
}
// The size is cut after the subtraction, not taken from cut corners: from 0.5 to 10.25 gives x 0
// and width 9.
SDL_Rect ClipOf(const DrawItem& item) {
  return {static_cast<int>(item.clip.min.x), static_cast<int>(item.clip.min.y),
          static_cast<int>(item.clip.max.x - item.clip.min.x),
          static_cast<int>(item.clip.max.y - item.clip.min.y)};
}
bool SameRun(const DrawItem& a, const DrawItem& b) {
  return (a.key >> 32) == (b.key >> 32) && a.clip.min == b.clip.min && a.clip.max == b.clip.max;
}
}  // namespace

void SdlSceneRenderer::Draw(const DrawItem& item) {
  const SDL_Rect c = ClipOf(item);
  // An empty clip hides the quad. Leaving here also keeps an empty rectangle from reaching
  // SetClip.
  if (c.w <= 0 || c.h <= 0) return;
  SetClip({c.x, c.y, c.w, c.h});
  const Uint8 r = Channel(item.color.r), g = Channel(item.color.g), b = Channel(item.color.b),
              a = Channel(item.color.a);
  const SDL_Rect dst = DestOf(item);
  // Plain quads are filled as upright boxes; their angle and mirroring are not used.
  if (item.texture == DrawTexture::None) {
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderFillRect(renderer_, &dst);
    return;
  }
  const bool opaque = opaqueAtlas_ && a == 255 && item.texture == DrawTexture::Atlas &&
                      opaque_.count(item.sprite) != 0;
  const std::uint32_t want = (Uint32(r) << 24) | (Uint32(g) << 16) | (Uint32(b) << 8) | a;
  // Tinted quads take their own copy on the software renderer: switching one texture between
  // tinted and plain rebuilds its blit map, an allocation each time.
  const bool tinted = atlasTinted_ && !opaque && want != 0xFFFFFFFF;
  SDL_Texture* tex = opaque ? opaqueAtlas_ : tinted ? atlasTinted_ : atlas_;
  if (!tex) return;
  // Each texture has its own tint record, because SDL stores the colour and alpha per texture. A
  // record shared by two textures would skip changes that are needed.
  std::uint32_t& tint = opaque ? opaqueTint_ : tinted ? tintedTint_ : atlasTint_;
  if (want != tint) {
    tint = want;
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
  }
  const int top = item.texture == DrawTexture::Font ? fontTop_ : 0;
  const SDL_Rect src{item.srcX, item.srcY + top, item.srcW, item.srcH};
  if (item.angle == 0 && !item.mirrorX && !item.mirrorY) {
    SDL_RenderCopy(renderer_, tex, &src, &dst);
  } else if (DrawTurned(item, dst, want)) {
  } else {
    // Reached when DrawTurned declined the quad. SDL takes the pivot relative to the corner of the
    // target box.
    const SDL_Point center{static_cast<int>(item.cx), static_cast<int>(item.cy)};
    const int flip =
        (item.mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (item.mirrorY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, tex, &src, &dst, item.angle, &center,
                     static_cast<SDL_RendererFlip>(flip));
  }
}

namespace {
// Quarter turns clockwise, or -1 for any other angle.
int QuarterTurns(float angle) {
  // -90 gives -1 quarter, which wraps to 3; 450 gives 5, which wraps to 1. The small tolerance
  // absorbs rounding in the angle.
  const float quarters = angle / 90.0f;
  const float whole = std::round(quarters);
  if (std::fabs(quarters - whole) > 1e-4f) return -1;
  return ((static_cast<int>(whole) % 4) + 4) % 4;
}

// The sprite's pixels mirrored, then turned clockwise, as SDL would show them.
Image Turned(const Image& atlas, const SDL_Rect& src, bool mirrorX, bool mirrorY, int quarters) {
  const int w = src.w, h = src.h;
  Image out;
  out.width = quarters % 2 ? h : w;
  out.height = quarters % 2 ? w : h;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  // Walks the output pixels and looks up where each came from. For a 3 by 2 sprite turned once,
  // output pixel (0, 0) reads source (0, 1): the bottom left corner moves to the top left.
  for (int v = 0; v < out.height; ++v) {
    for (int u = 0; u < out.width; ++u) {
      int x = u, y = v;
      if (quarters == 1) x = v, y = h - 1 - u;
      if (quarters == 2) x = w - 1 - u, y = h - 1 - v;
      if (quarters == 3) x = w - 1 - v, y = u;
      // The lookup runs backwards, so undoing the mirror after the turn amounts to mirroring first
      // and turning second.
      if (mirrorX) x = w - 1 - x;
      if (mirrorY) y = h - 1 - y;
      std::memcpy(&out.rgba[(static_cast<std::size_t>(v) * out.width + u) * 4],
                  atlas.At(src.x + x, src.y + y), 4);
    }
  }
  return out;
}
}  // namespace

// On the software renderer, keeps a ready-made copy of each mirrored or quarter-turned sprite, so
// that showing it is a plain copy. False means nothing was drawn and Draw must use SDL's own
// turning.
bool SdlSceneRenderer::DrawTurned(const DrawItem& item, const SDL_Rect& dst, std::uint32_t tint) {
  if (!software_ || item.texture != DrawTexture::Atlas) return false;
  const int quarters = QuarterTurns(item.angle);
  const Image& atlas = sprites_->image;
  const SDL_Rect src{item.srcX, item.srcY, item.srcW, item.srcH};
  // The limits keep the pixel reads inside the atlas and the key's fields apart: 16 bits each for
  // x and y, 14 each for width and height, then two for the turn and one for each mirror.
  if (quarters < 0 || src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 ||
      src.x + src.w > atlas.width || src.y + src.h > atlas.height || src.x > 0xFFFF ||
      src.y > 0xFFFF || src.w > 0x3FFF || src.h > 0x3FFF)
    return false;
  const std::uint64_t key = (std::uint64_t(src.x) << 48) | (std::uint64_t(src.y) << 32) |
                            (std::uint64_t(src.w) << 18) | (std::uint64_t(src.h) << 4) |
                            (std::uint64_t(quarters) << 2) | (item.mirrorX ? 2u : 0u) |
                            (item.mirrorY ? 1u : 0u);
  auto found = turned_.find(key);
  if (found == turned_.end()) {
    // Nothing is evicted. Once the table is full, new shapes take the slower path until an atlas
    // change empties it.
    if (turned_.size() >= kMaxTurned) return false;
    found = turned_.emplace(key, TurnedSprite{}).first;
    found->second.texture =
        Upload(renderer_, Turned(atlas, src, item.mirrorX, item.mirrorY, quarters));
  }
  TurnedSprite& turned = found->second;
  // A failed upload stays in the table as a null texture, so it is not tried again for each quad.
  if (!turned.texture) return false;
  if (turned.tint != tint) {
    turned.tint = tint;
    SDL_SetTextureColorMod(turned.texture, Uint8(tint >> 24), Uint8(tint >> 16), Uint8(tint >> 8));
    SDL_SetTextureAlphaMod(turned.texture, Uint8(tint));
  }
  // The quad's box turned about its pivot, as SDL turns it.
  const int px = dst.x + static_cast<int>(item.cx), py = dst.y + static_cast<int>(item.cy);
  // The box edges relative to the pivot. A box at (100, 50) of 20 by 10 with pivot (10, 5) has l
  // -10, t -5, r 10 and b 5; one quarter turn gives a box at (105, 45) of 10 by 20, around the
  // same centre.
  const int l = dst.x - px, t = dst.y - py, r = l + dst.w, b = t + dst.h;
  SDL_Rect box = dst;
  if (quarters == 1) box = {px - b, py + l, dst.h, dst.w};
  if (quarters == 2) box = {px - r, py - b, dst.w, dst.h};
  if (quarters == 3) box = {px + t, py - r, dst.h, dst.w};
  SDL_RenderCopy(renderer_, turned.texture, nullptr, &box);
  return true;
}

bool SdlSceneRenderer::Cacheable(const DrawItem& item) const {
  // Partly transparent pixels would blend twice (into the picture, then onto the screen) and
  // come out different.
  return item.staticLayer && item.texture == DrawTexture::Atlas && Channel(item.color.a) == 255 &&
         solidOrClear_.count(item.sprite) != 0;
}

// Finds the picture kept for a run, adds one, or takes over one that has gone out of use. Null
// means that all are still in use, and the caller draws the run directly.
SdlSceneRenderer::StaticLayer* SdlSceneRenderer::LayerFor(std::uint64_t run) {
  for (StaticLayer& layer : layers_) {
    if (layer.run == run) return &layer;
  }
  if (layers_.size() < kMaxLayers) {
    StaticLayer& layer = layers_.emplace_back();
    layer.run = run;
    return &layer;
  }
  // A picture nobody showed last frame belongs to a run that is gone.
  for (StaticLayer& layer : layers_) {
    // In frame 10, a picture last shown in frame 9 is kept and one from frame 8 is taken. Its
    // texture is reused, but its content belongs to another run, hence the reset of valid.
    if (layer.lastFrame + 1 < frame_) {
      layer.run = run;
      layer.valid = false;
      return &layer;
    }
  }
  return nullptr;
}

// Null clears the whole target. The colour's own alpha is ignored, and the blend mode goes back to
// blending, which Draw relies on.
void SdlSceneRenderer::FillOpaque(const SDL_Rect* rect, Color color) {
  // Blending an opaque fill would cost the software renderer more than all the sprites.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), 255);
  if (rect) {
    SDL_RenderFillRect(renderer_, rect);
  } else {
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Shows a run from its cached picture and repaints the picture first if anything in it changed.
// With `ground`, the background is painted into it as well. False means nothing reached the
// screen, so the caller must draw the run itself.
bool SdlSceneRenderer::DrawRun(const DrawItem* first, const DrawItem* last, std::uint64_t run,
                               const Color* ground) {
  StaticLayer* layer = LayerFor(run);
  if (!layer) return false;
  if (!layer->texture || layer->width != outputW_ || layer->height != outputH_) {
    if (layer->texture) SDL_DestroyTexture(layer->texture);
    layer->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                       outputW_, outputH_);
    layer->valid = false;
    if (!layer->texture) {
      LogWarning("render", std::string("no cached static layer: ") + SDL_GetError());
      // Stops caching from the next frame on; DrawList has already read the flag for this one.
      targets_ = false;
      return false;
    }
    layer->width = outputW_;
    layer->height = outputH_;
    SDL_SetTextureScaleMode(layer->texture, SDL_ScaleModeNearest);
  }
  const SDL_Rect clip = ClipOf(*first);
  // The clip goes in once for the whole run, since SameRun lets in only quads that share it.
  std::uint64_t fingerprint = Mix(0, Bits(static_cast<float>(clip.x), static_cast<float>(clip.y)));
  fingerprint = Mix(fingerprint, Bits(static_cast<float>(clip.w), static_cast<float>(clip.h)));
  if (ground) {
    fingerprint = Mix(fingerprint, Bits(ground->r, ground->g));
    fingerprint = Mix(fingerprint, Bits(ground->b, 1));
  }
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (const DrawItem* item = first; item != last; ++item) {
    fingerprint = Fingerprint(fingerprint, *item);
    // A turned quad may reach past its box (it turns about its pivot): show the whole clip.
    const SDL_Rect d = DestOf(*item);
    // A background in the picture also fills the whole clip, not just the area of the sprites.
    if (item->angle != 0 || ground) {
      x0 = y0 = INT_MIN / 2;
      x1 = y1 = INT_MAX / 2;
    }
    x0 = std::min(x0, d.x);
    y0 = std::min(y0, d.y);
    x1 = std::max(x1, d.x + d.w);
    y1 = std::max(y1, d.y + d.h);
  }
  // Marked even when the picture needs no repaint, or LayerFor would give a steady layer away to
  // another run.
  layer->lastFrame = frame_;
  if (!layer->valid || layer->fingerprint != fingerprint) {
    if (SDL_SetRenderTarget(renderer_, layer->texture) != 0) {
      LogWarning("render", std::string("no cached static layer: ") + SDL_GetError());
      targets_ = false;
      return false;
    }
    clip_ = {};  // a new target starts without a clip
    if (ground) {
      FillOpaque(&clip, *ground);
    } else {
      // Cleared to full transparency, so that gaps between the sprites let the screen show
      // through.
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
    }
    // The picture is as large as the output, so the quads keep their screen coordinates.
    for (const DrawItem* item = first; item != last; ++item) Draw(*item);
    SDL_SetRenderTarget(renderer_, nullptr);
    clip_ = {};  // the screen's clip came back, whatever it was
    layer->fingerprint = fingerprint;
    layer->valid = true;
    ++layersRedrawn_;
  }
  // The part of the sprites' bounds inside the clip: sprites from x 10 to 50 under a clip from 0
  // to 40 give x 10 and width 30.
  const SDL_Rect box{std::max(x0, clip.x), std::max(y0, clip.y),
                     std::min(x1, clip.x + clip.w) - std::max(x0, clip.x),
                     std::min(y1, clip.y + clip.h) - std::max(y0, clip.y)};
  ++layersShown_;
  // Nothing is visible, but the run is dealt with: false would make the caller draw it again.
  if (box.w <= 0 || box.h <= 0) return true;
  SetClip({clip.x, clip.y, clip.w, clip.h});
  // A picture with the background in it is opaque: a plain copy.
  SDL_SetTextureBlendMode(layer->texture, ground ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, layer->texture, &box, &box);
  return true;
}

void SdlSceneRenderer::DrawList(const RenderList& list) {
  // Advanced before any run is drawn, because LayerFor judges a picture's age by it.
  ++frame_;
  layersShown_ = layersRedrawn_ = 0;
  SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
  // The fills below must not be cut by a clip left over from earlier drawing.
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_ = {};
  const Aabb& vp = list.viewport;
  const SDL_Rect viewport{static_cast<int>(vp.min.x), static_cast<int>(vp.min.y),
                          static_cast<int>(vp.max.x - vp.min.x),
                          static_cast<int>(vp.max.y - vp.min.y)};
  const std::vector<DrawItem>& items = list.Items();
  const bool cache = cache_ && targets_;
  // A static run drawn first over the whole view takes the background into its picture, so
  // a steady frame copies it without filling the view or blending.
  const bool groundRun = cache && !items.empty() && Cacheable(items[0]) &&
                         items[0].clip.min == vp.min && items[0].clip.max == vp.max;
  // The view leaves part of the output bare. Those bars need the black clear even when a cached
  // picture brings the background.
  const bool letterbox =
      viewport.x > 0 || viewport.y > 0 || viewport.w < outputW_ || viewport.h < outputH_;
  if (!groundRun || letterbox) FillOpaque(nullptr, {0, 0, 0, 1});
  if (!groundRun) FillOpaque(&viewport, list.background);

  // A shifted key has at most 32 bits, so it cannot equal this start value and the first run
  // begins its count at 0.
  std::uint64_t order = ~0ull, runInOrder = 0;
  for (std::size_t i = 0; i < items.size();) {
    if (!cache || !Cacheable(items[i])) {
      Draw(items[i++]);
      continue;
    }
    std::size_t end = i + 1;
    while (end < items.size() && Cacheable(items[end]) && SameRun(items[i], items[end])) ++end;
    const std::uint64_t key = items[i].key >> 32;
    // Consecutive runs with the same key, split by a clip or an uncacheable quad, are told apart
    // by a count: key 5 gives (5 << 16) | 0, then (5 << 16) | 1. Should the count shift between
    // frames, the fingerprint differs and the picture is repainted.
    runInOrder = key == order ? runInOrder + 1 : 0;
    order = key;
    const bool ground = groundRun && i == 0;
    if (end - i < kMinRun || !DrawRun(&items[i], &items[end], (key << 16) | runInOrder,
                                      ground ? &list.background : nullptr)) {
      // The fill was skipped above in the hope of a picture holding the background, so it has to
      // be made up before the sprites.
      if (ground) FillOpaque(&viewport, list.background);
      for (std::size_t k = i; k < end; ++k) Draw(items[k]);
    }
    i = end;
  }
  // Leaves the renderer without a clip for whatever is drawn next.
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace bf
