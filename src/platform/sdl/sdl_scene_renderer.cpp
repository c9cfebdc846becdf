#include "platform/sdl/sdl_scene_renderer.h"

#include <SDL.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/pixel_font.h"

namespace bf {
namespace {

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
  SDL_UpdateTexture(t, nullptr, empty ? kClear : image.rgba.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

bool IsOpaque(const Image& atlas, const SpriteFrame& f) {
  if (f.x < 0 || f.y < 0 || f.x + f.w > atlas.width || f.y + f.h > atlas.height) return false;
  for (int y = f.y; y < f.y + f.h; ++y) {
    for (int x = f.x; x < f.x + f.w; ++x) {
      if (atlas.At(x, y)[3] != 255) return false;
    }
  }
  return true;
}

}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, const Image& atlas,
                                   const SpriteAtlas* sprites)
    : renderer_(renderer) {
  atlas_ = Upload(renderer, atlas);
  if (sprites) {
    for (const auto& [name, frame] : sprites->Sprites()) {
      if (IsOpaque(atlas, frame)) opaque_.insert(&frame);
    }
    if (!opaque_.empty()) {
      opaqueAtlas_ = Upload(renderer, atlas);
      if (opaqueAtlas_) SDL_SetTextureBlendMode(opaqueAtlas_, SDL_BLENDMODE_NONE);
    }
  }
  font_ = Upload(renderer, PixelFont::BuildImage());
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlSceneRenderer::~SdlSceneRenderer() {
  if (atlas_) SDL_DestroyTexture(atlas_);
  if (opaqueAtlas_) SDL_DestroyTexture(opaqueAtlas_);
  if (font_) SDL_DestroyTexture(font_);
}

Vec2 SdlSceneRenderer::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlSceneRenderer::DrawScene(const Scene& scene) {
  collector_.Collect(scene, OutputSize(), list_);
  DrawList(list_);
}

void SdlSceneRenderer::DrawList(const RenderList& list) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Aabb& vp = list.viewport;
  const SDL_Rect viewport{static_cast<int>(vp.min.x), static_cast<int>(vp.min.y),
                          static_cast<int>(vp.max.x - vp.min.x),
                          static_cast<int>(vp.max.y - vp.min.y)};
  const Color bg = list.background;
  SDL_SetRenderDrawColor(renderer_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
  SDL_RenderFillRect(renderer_, &viewport);

  // Texture colour and clip changes cost a flush of SDL's batch; only make real ones.
  SDL_Rect clip{-1, -1, -1, -1};
  Uint32 atlasTint = 0xFFFFFFFF, fontTint = 0xFFFFFFFF, opaqueTint = 0xFFFFFFFF;
  for (SDL_Texture* t : {atlas_, opaqueAtlas_, font_}) {
    if (t) SDL_SetTextureColorMod(t, 255, 255, 255), SDL_SetTextureAlphaMod(t, 255);
  }
  for (const DrawItem& item : list.Items()) {
    const SDL_Rect c{static_cast<int>(item.clip.min.x), static_cast<int>(item.clip.min.y),
                     static_cast<int>(item.clip.max.x - item.clip.min.x),
                     static_cast<int>(item.clip.max.y - item.clip.min.y)};
    if (c.w <= 0 || c.h <= 0) continue;
    if (c.x != clip.x || c.y != clip.y || c.w != clip.w || c.h != clip.h) {
      clip = c;
      SDL_RenderSetClipRect(renderer_, &clip);
    }
    const Uint8 r = Channel(item.color.r), g = Channel(item.color.g), b = Channel(item.color.b),
                a = Channel(item.color.a);
    const SDL_Rect dst{static_cast<int>(item.x), static_cast<int>(item.y), static_cast<int>(item.w),
                       static_cast<int>(item.h)};
    if (item.texture == DrawTexture::None) {
      SDL_SetRenderDrawColor(renderer_, r, g, b, a);
      SDL_RenderFillRect(renderer_, &dst);
      continue;
    }
    const bool opaque = opaqueAtlas_ && a == 255 && item.texture == DrawTexture::Atlas &&
                        opaque_.count(item.sprite) != 0;
    SDL_Texture* tex = opaque ? opaqueAtlas_ : item.texture == DrawTexture::Atlas ? atlas_ : font_;
    if (!tex) continue;
    Uint32& tint = opaque ? opaqueTint : item.texture == DrawTexture::Atlas ? atlasTint : fontTint;
    const Uint32 want = (Uint32(r) << 24) | (Uint32(g) << 16) | (Uint32(b) << 8) | a;
    if (want != tint) {
      tint = want;
      SDL_SetTextureColorMod(tex, r, g, b);
      SDL_SetTextureAlphaMod(tex, a);
    }
    const SDL_Rect src{item.srcX, item.srcY, item.srcW, item.srcH};
    if (item.angle == 0 && !item.flipX && !item.flipY) {
      SDL_RenderCopy(renderer_, tex, &src, &dst);
    } else {
      const SDL_Point center{static_cast<int>(item.cx), static_cast<int>(item.cy)};
      const int flip =
          (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyEx(renderer_, tex, &src, &dst, item.angle, &center,
                       static_cast<SDL_RendererFlip>(flip));
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace bf
