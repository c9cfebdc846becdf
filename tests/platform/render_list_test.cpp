#include "platform/render/draw_collector.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_view.h"
#include "platform/ui/ui_drawer.h"
#include "platform/ui/ui_widgets.h"

namespace bf {
namespace {

TEST(WorldView, WholePixelScaleWhenItFillsEnoughOfTheScreenLetterboxedElseExact) {
  Camera camera;  // orthographic size 3.6: 480 atlas pixels high
  struct Case {
    Vec2 screen;
    float pixelScale;
    Aabb viewport;
  } cases[] = {
      {{1280, 720}, 1.5f, {{0, 0}, {1280, 720}}},    // 1 would waste a third: exact
      {{2560, 1440}, 3, {{0, 0}, {2560, 1440}}},     // exactly whole
      {{1920, 1080}, 2, {{106, 60}, {1813, 1020}}},  // 2 of 2.25: letterboxed
      {{640, 360}, 0.75f, {{0, 0}, {640, 360}}},     // below 1: exact
  };
  for (const Case& c : cases) {
    const WorldView v = WorldView::Compute(&camera, {}, c.screen);
    EXPECT_FLOAT_EQ(v.pixelScale, c.pixelScale) << c.screen.x;
    EXPECT_EQ(v.viewport.min, c.viewport.min) << c.screen.x;
    EXPECT_EQ(v.viewport.max, c.viewport.max) << c.screen.x;
  }
  // A portrait window keeps the whole width in view.
  camera.minVisibleWidth = 7.2f;
  const WorldView portrait = WorldView::Compute(&camera, {}, {720, 1280});
  EXPECT_GE(portrait.ToWorld({0, 640}).x, -3.6f - 1e-3f);
  EXPECT_LE(portrait.ToWorld({0, 640}).x, -3.6f + 0.05f);
  EXPECT_FLOAT_EQ(WorldView::Compute(&camera, {}, {1280, 720}).pixelScale, 1.5f);
}

TEST(DrawCollector, SortsByOrderThenCreationAndTilesWithoutGaps) {
  Engine engine;
  const Sprite brick = engine.atlas.AddSprite({"Brick", 0, 0, 8, 8});
  Object& cam = engine.scene.CreateObject("Camera");
  cam.Add<Camera>();
  cam.SetPosition({0.06f, 0});
  for (int i = 0; i < 5; ++i) {
    Object& o = engine.scene.CreateObject("B");
    o.SetPosition({i * 0.12f, 0});
    o.Add<SpriteView>(brick, i == 1 ? 5 : 0);
  }
  RenderList list;
  DrawCollector collector;
  collector.Collect(engine.scene, {1280, 720}, list);
  ASSERT_EQ(list.Size(), 5);
  // Order 5 last; the rest in creation order, left to right, each 12 pixels, edge to edge.
  float x = list.Items()[0].x;
  for (int i = 0; i < 4; ++i) {
    const DrawItem& item = list.Items()[i];
    EXPECT_EQ(item.x, x);
    EXPECT_EQ(item.w + item.h, 24.0f);
    x += item.w + (i == 0 ? item.w : 0);  // skip the slot of the brick drawn last
  }
  EXPECT_EQ(list.Items()[4].x, list.Items()[0].x + 12);
  EXPECT_EQ(list.Items()[0].x, 640 - 6 - 6);  // pivot at the centre, camera 6 px to the right
  EXPECT_EQ(list.Items()[0].y, 360 - 6);

  const std::size_t capacity = list.Items().capacity();
  collector.Collect(engine.scene, {1280, 720}, list);
  EXPECT_EQ(list.Items().capacity(), capacity);  // warm: the storage is reused
}

// The world walk leaves a canvas's tree to the screen pass: without the UI's pass none of it is
// drawn, with it the UI lands on the screen layer, over the world.
TEST(DrawCollector, LeavesScreenRootsToTheScreenPass) {
  Engine engine;
  const Sprite brick = engine.atlas.AddSprite({"Brick", 0, 0, 8, 8});
  engine.scene.CreateObject("Camera").Add<Camera>();
  engine.scene.CreateObject("Brick").Add<SpriteView>(brick, 100);
  Object& canvas = engine.scene.CreateObject("Canvas");
  canvas.Add<UiCanvas>();
  Object& panel = engine.scene.CreateObject("Panel", &canvas);
  panel.Add<UiRect>();
  panel.Add<UiImage>().color = {1, 0, 0, 1};
  panel.Add<SpriteView>(brick);  // under a canvas: not the world's to draw

  RenderList list;
  DrawCollector collector;
  collector.Collect(engine.scene, {1280, 720}, list);
  ASSERT_EQ(list.Size(), 1);
  EXPECT_EQ(list.Items()[0].sprite, brick);

  UiDrawer ui;
  collector.SetScreenPass(&ui);
  collector.Collect(engine.scene, {1280, 720}, list);
  ASSERT_EQ(list.Size(), 2);
  EXPECT_EQ(list.Items()[0].sprite, brick);  // the world first, whatever its layer
  const DrawItem& box = list.Items()[1];
  EXPECT_EQ(box.key >> 48, static_cast<std::uint64_t>(RenderList::kScreenLayer));
  EXPECT_EQ(box.texture, DrawTexture::None);
  EXPECT_EQ(box.w, box.h);  // a square of canvas units stays square on screen
}

}  // namespace
}  // namespace bf
