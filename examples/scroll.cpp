/*
 * Builds a translucent view, a wider strip inside it and twenty buttons on the strip, then a label
 * that both drag callbacks rewrite through a handle.
 */
#include "examples/example_scenes.h"

#include "examples/example_kit.h"
#include "platform/engine.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"

namespace bf {

// A horizontal scroll view of stage buttons; the drag events show in a label.
void BuildScrollExample(Scene& scene) {
  BuildExampleCamera(scene);
  Object& canvas = BuildExampleCanvas(scene);
  const SpriteAtlas& atlas = Engine::Get().atlas;
  Object& view = scene.CreateObject("ScrollView", &canvas);
  PlaceUi(view, {0.5f, 0.5f}, {0, 0}, {960, 160});
  view.Add<UiImage>().color = {1, 1, 1, 0.1f};
  Object& content = scene.CreateObject("Content", &view);
  // Twenty cells of 140 make the strip 2800 wide against a view of 960, which leaves something to
  // scroll. The 20 here must match the loop's count.
  PlaceUi(content, {0, 0.5f}, {0, 0}, {20 * 140.0f, 140}, {0, 0.5f});
  for (int i = 0; i < 20; ++i) {
    Object& b = scene.CreateObject("Stage", &content);
    PlaceUi(b, {0, 0.5f}, {70.0f + i * 140, 0}, {112, 112});
    b.Add<UiImage>().sprite = atlas.Find("LevelButton");
    b.Add<UiButton>().pressedSprite = atlas.Find("LevelButton-Pressed");
    AddFillText(b, Numbered("#", i + 1), 24);
  }
  UiScrollView& scroll = view.Add<UiScrollView>();
  scroll.content = &content;
  Handle<UiText> label(
      AddLabel(canvas, "DRAG THE ROW", {0.5f, 1}, {0, -80}).FindInChildren<UiText>(true));
  // The handle is resolved on each drag, so a label that no longer exists is skipped instead of
  // written to.
  scroll.onBeginDrag = [label](Vec2) {
    if (UiText* t = label.Get()) t->text = "DRAGGING";
  };
  scroll.onEndDrag = [label](Vec2) {
    if (UiText* t = label.Get()) t->text = "DROPPED";
  };
}

}  // namespace bf
