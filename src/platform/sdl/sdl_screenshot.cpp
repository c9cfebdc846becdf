#include "platform/sdl/sdl_screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/sdl/sdl_scene_renderer.h"

namespace bf {

namespace {

Image Render(const Scene& scene, const Image& atlas, const SpriteAtlas* sprites, int width,
             int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    LogError("screenshot", std::string("cannot make a picture: ") + SDL_GetError());
    return {};
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    LogError("screenshot", std::string("cannot make a software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return {};
  }
  Image image(width, height);
  {
    SdlSceneRenderer drawer(renderer, atlas, sprites);
    drawer.DrawScene(scene);
    SDL_RenderFlush(renderer);
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
      std::memcpy(image.At(0, y), static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                  static_cast<std::size_t>(width) * 4);
    }
    SDL_UnlockSurface(surface);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return image;
}

}  // namespace

Image RenderOffscreen(const Scene& scene, const SpriteAtlas& atlas, int width, int height) {
  return Render(scene, atlas.image, &atlas, width, height);
}

Image RenderOffscreen(const Scene& scene, const Image& atlas, int width, int height) {
  return Render(scene, atlas, nullptr, width, height);
}

bool SavePngFile(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) {
    LogError("screenshot", path + ": nothing to write (empty picture)");
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    LogError("screenshot", std::string("cannot wrap the picture: ") + SDL_GetError());
    return false;
  }
  // The file is closed here, not by IMG_SavePNG: that close flushes the last bytes, and on a
  // full disk it is the one that fails while IMG_SavePNG would ignore it.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
  if (!file) {
    LogError("screenshot", path + ": cannot write the PNG: " + SDL_GetError());
    SDL_FreeSurface(surface);
    return false;
  }
  bool ok = IMG_SavePNG_RW(surface, file, 0) == 0;
  if (!ok) LogError("screenshot", path + ": cannot write the PNG: " + IMG_GetError());
  if (SDL_RWclose(file) != 0 && ok) {
    LogError("screenshot", path + ": cannot write the PNG: " + SDL_GetError());
    ok = false;
  }
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace bf
