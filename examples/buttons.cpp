/*
 * Builds a status label and a row of three buttons whose handlers write the clicked button's
 * number into the label.
 */
#include "examples/example_scenes.h"

#include "examples/example_kit.h"
#include "platform/engine.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"

namespace bf {

// Buttons with click handlers and a pressed look; the last one does not take clicks.
void BuildButtonsExample(Scene& scene) {
  BuildExampleCamera(scene);
  Object& canvas = BuildExampleCanvas(scene);
  const SpriteAtlas& atlas = Engine::Get().atlas;
  UiText& status =
      *AddLabel(canvas, "CLICK A BUTTON", {0.5f, 1}, {0, -60}).FindInChildren<UiText>(true);
  // The handlers hold a handle rather than the reference, so a click after the label is gone does
  // nothing.
  Handle<UiText> label(&status);
  for (int i = 0; i < 3; ++i) {
    Object& b = scene.CreateObject("Button", &canvas);
    PlaceUi(b, {0.5f, 0.5f}, {-360.0f + i * 360, 0}, {240, 72});
    b.Add<UiImage>().sprite = atlas.Find("Button");
    UiButton& button = b.Add<UiButton>();
    // The third button gets a handler like the others but is set not to be interactable.
    button.interactable = i < 2;
    AddFillText(b, i < 2 ? Numbered("BUTTON ", i + 1) : "DISABLED", 24);
    button.onClick = [label, i] {
      if (UiText* t = label.Get()) SetNumbered(t->text, "CLICKED BUTTON ", i + 1);
    };
  }
}

}  // namespace bf
