/*
 * Shows UI placement on one canvas: a grid of nine anchored boxes, a bar that follows the canvas
 * width, a scaled icon and three text alignments.
 */
#include "examples/example_scenes.h"

#include "examples/example_kit.h"
#include "platform/engine.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace bf {

// Anchors at the corners, edges and centre, a stretched bar, a scaled box and aligned text.
void BuildUiExample(Scene& scene) {
  BuildExampleCamera(scene);
  Object& canvas = BuildExampleCanvas(scene);
  const SpriteAtlas& atlas = Engine::Get().atlas;
  for (int i = 0; i < 9; ++i) {
    // The remainder picks the column and the integer division the row: i = 5 gives {1, 0.5}, the
    // middle of the right edge.
    const Vec2 a{(i % 3) * 0.5f, (i / 3) * 0.5f};
    Object& o = scene.CreateObject("Anchor", &canvas);
    // Using the anchor as the pivot too keeps each box inside the canvas, flush with its edge or
    // corner.
    PlaceUi(o, a, {0, 0}, {64, 64}, a);
    o.Add<UiImage>().sprite = atlas.Find("LevelButton");
  }
  Object& bar = scene.CreateObject("Bar", &canvas);
  UiRect& r = bar.Add<UiRect>();
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  r.offset = {0, -80};
  // With the anchors spread across the width, the size is added to the parent's: -200 leaves 100
  // free on each side.
  r.size = {-200, 40};
  bar.Add<UiImage>().color = {0.2f, 0.4f, 0.8f, 1};
  Object& scaled = scene.CreateObject("Scaled", &canvas);
  PlaceUi(scaled, {0.5f, 0.5f}, {-300, 0}, {80, 80});
  scaled.SetLocalScale({1.5f, 1.5f, 1});
  scaled.Add<UiImage>().sprite = atlas.Find("Button-Pause");
  const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  const char* names[] = {"LEFT", "CENTRE", "RIGHT"};
  for (int i = 0; i < 3; ++i) {
    Object& box = scene.CreateObject("Aligned", &canvas);
    // The rows sit at 80, 20 and -40, so boxes 48 high stay 12 apart.
    PlaceUi(box, {0.5f, 0.5f}, {200, 80.0f - i * 60}, {360, 48});
    box.Add<UiImage>().color = {1, 1, 1, 0.15f};
    AddFillText(box, names[i], 24).align = aligns[i];
  }
}

}  // namespace bf
