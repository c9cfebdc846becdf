// On SDL's software renderer a turned or mirrored sprite is drawn from a picture turned once;
// it must land on the same pixels as SDL's own turn would put it.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/render/render_list.h"
#include "platform/render/sprite_atlas.h"
#include "platform/sdl/sdl_scene_renderer.h"

namespace bf {
namespace {

constexpr int kSide = 64;

class TurnedSprite : public ::testing::Test {
 protected:
  TurnedSprite() {
    // A 6 x 4 sprite with no two pixels alike, beside a spare column.
    atlas.image = Image(8, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Red tells the column (10 to 220) and green the row (20 to 170), so a wrong turn, mirror
        // or offset changes some pixel. Both stay within a byte, and alpha 255 makes blending
        // write the colour as it is.
        const std::uint8_t pixel[4] = {std::uint8_t(30 * x + 10), std::uint8_t(50 * y + 20), 90,
                                       255};
        std::memcpy(atlas.image.At(x, y), pixel, 4);
      }
    }
    sprite = atlas.AddSprite({"Odd", 1, 0, 6, 4});
    surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  // The software renderer draws into the surface, so it has to go first.
  ~TurnedSprite() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }

  // x and y are the top left corner on screen, cx and cy the pivot measured from that corner.
  // Pivot (3, 9) lands at (23, 33) with no edge of the quad more than 15 pixels from it, so a
  // quarter turn stays inside the 64 x 64 target.
  DrawItem Item(float angle, bool mirrorX, bool mirrorY, float cx, float cy) const {
    DrawItem item;
    item.sprite = sprite;
    item.srcX = sprite->x;
    item.srcW = sprite->w;
    item.srcH = sprite->h;
    item.x = 20;
    item.y = 24;
    item.w = 18;  // three screen pixels per atlas pixel
    item.h = 12;
    item.angle = angle;
    item.mirrorX = mirrorX;
    item.mirrorY = mirrorY;
    item.cx = cx;
    item.cy = cy;
    item.clip = {{0, 0}, {kSide, kSide}};
    return item;
  }

  std::vector<std::uint8_t> Pixels() const {
    // SDL may still hold queued draws; without the flush the surface could be read before they
    // land. Rows are copied one at a time because the pitch may be wider than kSide * 4 bytes.
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < kSide; ++y)
      out.insert(out.end(), p + y * surface->pitch, p + y * surface->pitch + kSide * 4);
    return out;
  }

  // SDL's own turn of the same quad.
  std::vector<std::uint8_t> SdlTurn(const DrawItem& item) {
    // This wipes the target both pictures share, so the drawer's pixels have to be copied out
    // before SdlTurn is called.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          atlas.image.width, atlas.image.height);
    SDL_UpdateTexture(texture, nullptr, atlas.image.rgba.data(), atlas.image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Nearest keeps an atlas pixel a solid 3 x 3 block; smoothing would mix in its neighbours, the
    // spare columns among them.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    const SDL_Rect src{item.srcX, item.srcY, item.srcW, item.srcH};
    const SDL_Rect dst{int(item.x), int(item.y), int(item.w), int(item.h)};
    const SDL_Point center{int(item.cx), int(item.cy)};
    const int flip =
        (item.mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (item.mirrorY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer, texture, &src, &dst, item.angle, &center,
                     static_cast<SDL_RendererFlip>(flip));
    std::vector<std::uint8_t> out = Pixels();
    SDL_DestroyTexture(texture);
    return out;
  }

  SpriteAtlas atlas;
  Sprite sprite = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(TurnedSprite, LandsWhereSdlTurnsItInEveryQuarterAndMirror) {
  SdlSceneRenderer drawer(renderer, atlas.image, &atlas);
  RenderList list;
  list.viewport = {{0, 0}, {kSide, kSide}};
  // The pivot at the middle, as the game's tanks have it, and off the middle.
  for (const auto& [cx, cy] : {std::pair{9.0f, 6.0f}, {3.0f, 9.0f}}) {
    // -90 and 450 repeat 270 and 90 from outside the 0 to 360 range; 0 is there for the mirrors
    // alone.
    for (const float angle : {90.0f, 180.0f, 270.0f, -90.0f, 450.0f, 0.0f}) {
      // Bit 0 mirrors X and bit 1 mirrors Y, so 3 does both.
      for (const int mirror : {0, 1, 2, 3}) {
        const DrawItem item = Item(angle, mirror & 1, mirror & 2, cx, cy);
        if (angle == 0 && mirror == 0) continue;
        const std::string what = "angle " + std::to_string(angle) + " mirror " +
                                 std::to_string(mirror) + " pivot " + std::to_string(cx);
        list.Clear();
        list.Add(item);
        drawer.DrawList(list);
        const std::vector<std::uint8_t> ours = Pixels();
        EXPECT_EQ(ours, SdlTurn(item)) << what;
      }
    }
  }
}

}  // namespace
}  // namespace bf
