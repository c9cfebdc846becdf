/*
 * Ties demo names to the functions that build their scenes, builds the default demo, and holds the
 * helpers the other demos share. A name from DemoNames is turned into a scene name by
 * DemoSceneName, and RegisterDemoScenes must have registered a builder under exactly that name, so
 * a new demo needs both the list entry and the registration. The helpers create their objects in
 * the scene they are given and return a reference for further setup.
 */
#include "scene/demo_scenes.h"

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "player/control_manager.h"
#include "scene/demo_input_readout.h"
#include "scene/demo_mover.h"

namespace bf {

// Defined in demo_features.cpp and declared here because the registration below needs them. A
// changed signature there must be changed here too, or the link fails.
void BuildSpritesDemo(Scene& scene);
void BuildAnimationDemo(Scene& scene);
void BuildTextDemo(Scene& scene);
void BuildUiDemo(Scene& scene);
void BuildButtonsDemo(Scene& scene);
void BuildScrollDemo(Scene& scene);
void BuildTouchDemo(Scene& scene);
void BuildAudioDemo(Scene& scene);

namespace {

// The default demo: a tank driving over a brick wall, a button that counts its clicks, and
// the touch controls popping in.
void BuildMainDemo(Scene& scene) {
  const SpriteAtlas& atlas = Engine::Get().atlas;
  BuildDemoCamera(scene);
  // Fifty bricks 0.12 apart, with centres from -2.94 to 2.94, make a wall 6 units long around the
  // middle.
  for (int i = 0; i < 50; ++i) BuildDemoBrick(scene, {-2.94f + i * 0.12f, -1.5f});

  Object& tank = scene.CreateObject("Tank");
  tank.Add<SpriteRenderer>(atlas.Find("Tank1-1-a"), 5);
  tank.Add<SpriteAnimator>("Tank1-1");
  DemoMover& mover = tank.Add<DemoMover>();
  // The path runs 0.5 above the wall's centre line; 5 units at the mover's default speed take 5
  // seconds each way.
  mover.from = {-2.5f, -1.0f};
  mover.to = {2.5f, -1.0f};
  tank.SetPosition({-2.5f, -1.0f});

  Object& title = scene.CreateObject("Title");
  title.SetPosition({0, 0.5f});
  TextMesh& text = title.Add<TextMesh>();
  text.text = "BRICKFIRE";
  text.characterSize = 0.48f;
  text.color = {1.0f, 0.62f, 0.16f, 1};

  Object& canvas = BuildDemoCanvas(scene);
  Object& button = scene.CreateObject("Button", &canvas);
  // With the pivot on the top edge, offsets count down from the top: the button covers 40 to 136,
  // and the status line starts at 170, clear of it.
  PlaceUi(button, {0.5f, 1}, {0, -40}, {320, 96}, {0.5f, 1});
  button.Add<UiImage>().sprite = atlas.Find("Button");
  UiButton& click = button.Add<UiButton>();
  click.pressedSprite = atlas.Find("Button-Pressed");
  AddFillText(button, "PRESS ME", 32);

  Object& status = scene.CreateObject("Status", &canvas);
  PlaceUi(status, {0.5f, 1}, {0, -170}, {800, 40}, {0.5f, 1});
  UiText& statusText = AddFillText(status, "NOT PRESSED YET", 24);
  Handle<UiText> label(&statusText);
  // The count lives outside the callback because a lambda cannot change an int it captured by
  // value unless it is mutable. Copies of the callback also share this one count.
  auto count = std::make_shared<int>(0);
  click.onClick = [label, count] {
    // The count goes up only while the label still exists.
    if (UiText* t = label.Get()) t->text = "PRESSED " + std::to_string(++*count) + " TIMES";
  };

  Object& readout = scene.CreateObject("Inputs", &canvas);
  PlaceUi(readout, {0.5f, 0}, {0, 24}, {800, 32}, {0.5f, 0});
  readout.Add<DemoInputReadout>().text = &AddFillText(readout, "", 16);

  const TouchControls controls =
      BuildTouchControls(canvas, {atlas.Find("Joystick-Base"), atlas.Find("Joystick-Knob"),
                                  atlas.Find("Button-Fire"), atlas.Find("Button-FirePressed")});
  AddDemoControlManager(canvas, controls);
}

}  // namespace

const std::vector<std::string>& DemoNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = {"demo",    "sprites", "animation", "text", "ui",
                                                 "buttons", "scroll",  "touch",     "audio"};
  return names;
}

std::string DemoSceneName(const std::string& demo) {
  // The default demo has no suffix; "ui" becomes "Demo-ui". An unknown name is not refused here,
  // it just yields a scene name nobody registered.
  return demo == "demo" ? "Demo" : "Demo-" + demo;
}

void RegisterDemoScenes(Scene& scene) {
  scene.RegisterScene("Demo", BuildMainDemo);
  scene.RegisterScene("Demo-sprites", BuildSpritesDemo);
  scene.RegisterScene("Demo-animation", BuildAnimationDemo);
  scene.RegisterScene("Demo-text", BuildTextDemo);
  scene.RegisterScene("Demo-ui", BuildUiDemo);
  scene.RegisterScene("Demo-buttons", BuildButtonsDemo);
  scene.RegisterScene("Demo-scroll", BuildScrollDemo);
  scene.RegisterScene("Demo-touch", BuildTouchDemo);
  scene.RegisterScene("Demo-audio", BuildAudioDemo);
}

Object& BuildDemoCamera(Scene& scene) {
  Object& o = scene.CreateObject("Main Camera");
  Camera& camera = o.Add<Camera>();
  camera.orthographicSize = 3.6f;
  camera.background = {0.08f, 0.09f, 0.12f, 1};
  return o;
}

Object& BuildDemoCanvas(Scene& scene) {
  Object& o = scene.CreateObject("Canvas");
  UiCanvas& canvas = o.Add<UiCanvas>();
  canvas.referenceSize = {1280, 720};
  canvas.fitHeight = 0.5f;
  return o;
}

UiRect& PlaceUi(Object& object, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  UiRect& r = object.Add<UiRect>();
  // Both anchors on one point mean no stretching, so the size is the real size and the position is
  // the distance from that point to the pivot.
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.size = size;
  return r;
}

UiText& AddFillText(Object& parent, const std::string& text, float fontSize) {
  Object& o = parent.GetScene().CreateObject("Text", &parent);
  UiRect& r = o.Add<UiRect>();
  // Corner-to-corner anchors with zero extra size make the text follow its parent's rectangle, so
  // the parent needs a UiRect of its own.
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.size = {0, 0};
  UiText& t = o.Add<UiText>();
  t.text = text;
  t.fontSize = fontSize;
  return t;
}

void AddDemoControlManager(Object& canvas, const TouchControls& controls) {
  ControlManager& manager = canvas.Add<ControlManager>();
  manager.moveJoystick = controls.joystick;
  manager.fireButton = controls.fireButton;
  // Shown once the demo runs, with the kit's animation.
  Handle<ControlManager> handle(&manager);
  // The delayed call belongs to the engine, not to the scene, so the manager may be gone when it
  // runs; the handle is tested for that.
  Engine::Get().tweens.DelayedCall(
      0.1f,
      [handle] {
        if (ControlManager* m = handle.Get()) m->ShowControl();
      },
      true);
}

// Just a picture: no shape or body is added, so nothing collides with it.
Object& BuildDemoBrick(Scene& scene, Vec2 position, int order) {
  Object& o = scene.CreateObject("Brick");
  o.SetPosition(Vec3(position));
  o.Add<SpriteRenderer>(Engine::Get().atlas.Find("Tile-9"), order);
  return o;
}

}  // namespace bf
