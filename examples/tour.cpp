/*
 * Combines the pieces of the other examples in one scene: a world part with a brick floor, a
 * moving animated tank and a title, and a canvas part with a button, a status line, an input
 * readout and touch controls. The button's callback is the link between two of them, as it counts
 * presses and writes the total into the status line.
 */
#include "examples/example_scenes.h"

#include <memory>
#include <string>

#include "examples/demo_input_readout.h"
#include "examples/demo_mover.h"
#include "examples/example_kit.h"
#include "platform/engine.h"
#include "platform/render/sprite_animator.h"
#include "platform/render/sprite_view.h"
#include "platform/render/world_text.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"

namespace bf {

void BuildTourExample(Scene& scene) {
  const SpriteAtlas& atlas = Engine::Get().atlas;
  BuildExampleCamera(scene);
  // Fifty bricks 0.12 apart run from -2.94 to 2.94, a floor wider than the tank's path from -2.5
  // to 2.5.
  for (int i = 0; i < 50; ++i) BuildExampleBrick(scene, {-2.94f + i * 0.12f, -1.5f});

  Object& tank = scene.CreateObject("Tank");
  tank.Add<SpriteView>(atlas.Find("Tank1-1-a"), 5);
  tank.Add<SpriteAnimator>("Tank1-1");
  DemoMover& mover = tank.Add<DemoMover>();
  mover.from = {-2.5f, -1.0f};
  mover.to = {2.5f, -1.0f};
  // Matches the mover's starting point, so the tank is already on its path when the scene opens.
  tank.SetPosition({-2.5f, -1.0f});

  Object& title = scene.CreateObject("Title");
  title.SetPosition({0, 0.5f});
  WorldText& text = title.Add<WorldText>();
  text.text = "BRICKFIRE";
  text.lineHeight = 0.48f;
  text.color = {1.0f, 0.62f, 0.16f, 1};

  Object& canvas = BuildExampleCanvas(scene);
  Object& button = scene.CreateObject("Button", &canvas);
  PlaceUi(button, {0.5f, 1}, {0, -40}, {320, 96}, {0.5f, 1});
  button.Add<UiImage>().sprite = atlas.Find("Button");
  UiButton& click = button.Add<UiButton>();
  click.pressedSprite = atlas.Find("Button-Pressed");
  AddFillText(button, "PRESS ME", 32);

  Object& status = scene.CreateObject("Status", &canvas);
  // The button above ends 136 below the canvas top (40 + 96), so starting at 170 leaves a gap of
  // 34.
  PlaceUi(status, {0.5f, 1}, {0, -170}, {800, 40}, {0.5f, 1});
  UiText& statusText = AddFillText(status, "NOT PRESSED YET", 24);
  Handle<UiText> label(&statusText);
  // The counter must outlive this function, and sharing it keeps one total even if the callback is
  // copied.
  auto count = std::make_shared<int>(0);
  click.onClick = [label, count] {
    // The increment comes before the text is made, so the first press shows 1. A press with the
    // label gone is not counted.
    if (UiText* t = label.Get()) t->text = "PRESSED " + std::to_string(++*count) + " TIMES";
  };

  Object& readout = scene.CreateObject("Inputs", &canvas);
  PlaceUi(readout, {0.5f, 0}, {0, 24}, {800, 32}, {0.5f, 0});
  readout.Add<DemoInputReadout>().text = &AddFillText(readout, "", 16);

  const TouchControls controls =
      BuildTouchControls(canvas, {atlas.Find("Joystick-Base"), atlas.Find("Joystick-Knob"),
                                  atlas.Find("Button-Fire"), atlas.Find("Button-FirePressed")});
  AddExampleControlManager(canvas, controls);
}

}  // namespace bf
