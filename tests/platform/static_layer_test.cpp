// Static-layer sprites drawn from cached pictures must give the same pixels as drawing every
// sprite by itself, frame after frame, whatever changes.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_view.h"
#include "platform/render/world_view.h"
#include "platform/sdl/sdl_scene_renderer.h"

namespace bf {
namespace {

constexpr int kWidth = 220, kHeight = 120;  // letterboxed at one screen pixel per atlas pixel

// Holds one scene and two renderers that draw it onto the same surface, one with the static-layer
// cache and one without. Tests change the scene, take a shot from each renderer and compare the
// bytes.
class StaticLayer : public ::testing::Test {
 protected:
  StaticLayer() {
    SetLogToStderr(false);
    BuildAtlas();
    Object& cam = engine.scene.CreateObject("Camera");
    camera = &cam.Add<Camera>();
    camera->orthographicSize = 0.8f;
    camera->background = {0.2f, 0.3f, 0.4f, 1};
    // Created before the trees, on their layer: they must still cover it.
    tank = &engine.scene.CreateObject("Tank");
    tank->Add<SpriteView>(tankSprite, 2);
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 12; ++c) {
        Object& o = engine.scene.CreateObject("Brick");
        o.SetPosition({(c - 6) * 0.12f, (r - 4) * 0.12f});
        o.Add<SpriteView>(brickSprite, 0).staticLayer = true;
        bricks.push_back(&o);
      }
    }
    // The trees stand in one row at y = 0 and share layer 2 with the tank and the glass, so
    // creation order decides what covers what. The glass comes after tree 9 and splits the row
    // into two runs of ten that cannot share one cached picture.
    for (int i = 0; i < 20; ++i) {
      Object& o = engine.scene.CreateObject("Tree");
      o.SetPosition({(i - 10) * 0.12f, 0});
      o.Add<SpriteView>(treeSprite, 2).staticLayer = true;
      trees.push_back(&o);
      if (i == 9) {  // half-transparent pixels cannot go through a cached picture
        Object& glass = engine.scene.CreateObject("Glass");
        glass.SetPosition({0, 0.12f});
        glass.Add<SpriteView>(glassSprite, 2).staticLayer = true;
      }
    }
    // Tree 12 is at x = 0.24, in the run created after the glass, so the tank starts right under a
    // cached tree.
    tank->SetPosition(trees[12]->Position());

    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    cached = std::make_unique<SdlSceneRenderer>(renderer, engine.atlas.image, &engine.atlas);
    plain = std::make_unique<SdlSceneRenderer>(renderer, engine.atlas.image, &engine.atlas);
    plain->SetStaticLayerCache(false);
  }
  // The scene renderers go first because they were given the SDL renderer, which in turn draws
  // into the surface. Freeing in another order would leave one of them with a dangling pointer.
  ~StaticLayer() override {
    cached.reset();
    plain.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SetLogToStderr(true);
  }

  // Sprites with a pattern, so that a pixel out of place shows.
  void BuildAtlas() {
    Image& image = engine.atlas.image;
    // Five 8 by 8 sprites side by side: 5 * 8 = 40 pixels wide. The column offsets in the loop
    // must agree with the rectangles passed to AddSprite below.
    image = Image(40, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Red grows with x up to 205 and green with y up to 180, so each pixel of the brick is
        // unique and neither sum overflows a byte.
        const std::uint8_t brick[4] = {std::uint8_t(100 + x * 15), std::uint8_t(40 + y * 20), 30,
                                       255};
        // A checkerboard of opaque and fully clear pixels: alpha is 255 where x + y is even. What
        // lies behind a tree shows through the odd ones.
        const std::uint8_t tree[4] = {20, 200, 40, std::uint8_t((x + y) % 2 ? 0 : 255)};
        const std::uint8_t tank[4] = {230, 220, 10, 255};
        const std::uint8_t glass[4] = {90, 160, 250, 128};
        const std::uint8_t rock[4] = {std::uint8_t(60 + y * 10), 60, 70, 255};
        for (const auto& [column, pixel] :
             {std::pair{0, brick}, {8, tree}, {16, tank}, {24, glass}, {32, rock}}) {
          std::memcpy(image.At(column + x, y), pixel, 4);
        }
      }
    }
    brickSprite = engine.atlas.AddSprite({"Brick", 0, 0, 8, 8});
    treeSprite = engine.atlas.AddSprite({"Tree", 8, 0, 8, 8});
    tankSprite = engine.atlas.AddSprite({"Tank", 16, 0, 8, 8});
    glassSprite = engine.atlas.AddSprite({"Glass", 24, 0, 8, 8});
    rockSprite = engine.atlas.AddSprite({"Rock", 32, 0, 8, 8});
  }

  // Draws the scene and returns a tightly packed copy of the surface. The flush is needed because
  // SDL may still hold queued draw commands. Rows are copied one by one since the surface's pitch
  // may be wider than kWidth * 4 bytes. Both renderers share the surface, so a shot has to be a
  // copy to outlive the next one.
  std::vector<std::uint8_t> Shot(SdlSceneRenderer& drawer) {
    drawer.DrawScene(engine.scene);
    SDL_RenderFlush(renderer);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(&pixels[static_cast<std::size_t>(y) * kWidth * 4],
                  static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                  kWidth * 4);
    }
    return pixels;
  }
  // Points at the four RGBA bytes of a pixel, without a bounds check; the pointer lasts as long as
  // the shot it came from.
  static const std::uint8_t* At(const std::vector<std::uint8_t>& shot, int x, int y) {
    return &shot[(static_cast<std::size_t>(y) * kWidth + x) * 4];
  }
  static SpriteView& Sr(Object* o) { return *o->Get<SpriteView>(); }

  Engine engine;
  Camera* camera = nullptr;
  Object* tank = nullptr;
  std::vector<Object*> bricks, trees;
  Sprite brickSprite = nullptr, treeSprite = nullptr, tankSprite = nullptr, glassSprite = nullptr,
         rockSprite = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlSceneRenderer> cached, plain;
};

// The cases run in order on one scene and their changes add up, so a later case may rest on an
// earlier one: tree 14 is cut after the tank has moved under it, and brick 5 returns after it
// broke.
TEST_F(StaticLayer, CachedPicturesMatchSpriteBySpriteThroughEveryChange) {
  struct Case {
    const char* what;
    std::function<void()> change;
    // Whether the change must make at least one cached picture be drawn again. Moving the tank
    // must not, as it is not on the static layer.
    bool redraws;
  } cases[] = {
      {"the first frame", [] {}, true},
      {"nothing", [] {}, false},
      {"the tank drives", [&] { tank->SetPosition(trees[14]->Position()); }, false},
      {"a brick breaks", [&] { bricks[5]->Deactivate(); }, true},
      {"a brick moves",
       [&] {
         bricks[6]->SetPosition(bricks[6]->Position() + Vec3{0.03f, 0});
       },
       true},
      {"a brick changes sprite", [&] { Sr(bricks[7]).sprite = rockSprite; }, true},
      {"a brick is tinted",
       [&] {
         Sr(bricks[8]).color = {1, 0.5f, 0.5f, 1};
       },
       true},
      {"a brick flips", [&] { Sr(bricks[9]).mirrorX = true; }, true},
      {"a tree over the tank is cut", [&] { trees[14]->Deactivate(); }, true},
      {"a brick fades (no longer cached)", [&] { Sr(bricks[40]).color.a = 0.5f; }, true},
      {"a brick leaves the static layer", [&] { Sr(bricks[60]).staticLayer = false; }, true},
      {"the broken brick is back", [&] { bricks[5]->Activate(); }, true},
      {"the camera moves",
       [&] {
         camera->GetObject().SetPosition({0.05f, -0.02f});
       },
       true},
      {"the background changes",
       [&] {
         camera->background = {0.5f, 0.1f, 0.1f, 1};
       },
       true},
      {"nothing again", [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const std::vector<std::uint8_t> withCache = Shot(*cached);
    // Without this check the pixel comparison would also pass if the cache had shown nothing and
    // each sprite had been drawn by itself.
    EXPECT_GT(cached->CachedLayersShown(), 0);
    EXPECT_EQ(cached->CachedLayersRedrawn() > 0, c.redraws);
    EXPECT_TRUE(withCache == Shot(*plain));
  }
}

TEST_F(StaticLayer, TreesCoverTheTankCreatedBeforeThem) {
  const std::vector<std::uint8_t> shot = Shot(*cached);
  // The bricks, then the trees after the tank, on both sides of the glass.
  EXPECT_EQ(cached->CachedLayersShown(), 3);
  const WorldView view =
      WorldView::Compute(camera, camera->GetObject().Position().xy(), {kWidth, kHeight});
  // ToScreen gives the centre of the tank, so half of its 8 pixels is taken off each axis to reach
  // the corner.
  const Vec2 topLeft = view.ToScreen(tank->Position().xy()) - Vec2{4, 4};
  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 8; ++i) {
      const std::uint8_t* p =
          At(shot, static_cast<int>(topLeft.x) + i, static_cast<int>(topLeft.y) + j);
      // The tank sits exactly on tree 12, so the tree's checkerboard lines up with this loop.
      // Index 1 is green: 200 in a tree pixel, 220 in the tank.
      const bool leaf = (i + j) % 2 == 0;
      EXPECT_EQ(p[1], leaf ? 200 : 220) << i << "," << j;  // a leaf, or the tank through it
    }
  }
}

}  // namespace
}  // namespace bf
