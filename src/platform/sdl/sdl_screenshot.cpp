/*
 * Draws a scene into memory and writes pictures to disk. Both RenderOffscreen overloads go through
 * Render, which lets a temporary SdlSceneRenderer draw one frame on a surface and copies the
 * pixels out. SavePngFile encodes a picture and hands the bytes to KeptFile.
 */
#include "platform/sdl/sdl_screenshot.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/kept_file.h"
#include "platform/core/log.h"
#include "platform/render/png_writer.h"
#include "platform/sdl/sdl_scene_renderer.h"

namespace bf {

namespace {

Image Render(const Scene& scene, const Image& atlas, const SpriteAtlas* sprites, int width,
             int height) {
  // RGBA32 means the bytes R, G, B, A in memory on either endianness, so rows can go into the
  // Image unconverted.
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
    // The block ends the drawer's life before SDL_DestroyRenderer: it owns textures of that
    // renderer.
    SdlSceneRenderer drawer(renderer, atlas, sprites);
    drawer.DrawScene(scene);
    // SDL batches draw calls; without the flush the surface could be read before they have run.
    SDL_RenderFlush(renderer);
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
      // Copied row by row because the pitch may exceed the pixels' bytes: a 10 pixel row is 40
      // bytes, whatever the pitch.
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
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) return false;  // logged by the encoder
  // Written beside it and renamed: a failure (a full disk) leaves no partial picture.
  std::string error;
  if (!KeptFile::Replace(
          path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
          &error)) {
    LogError("screenshot", path + ": cannot write the PNG: " + error);
    return false;
  }
  return true;
}

}  // namespace bf
