/*
 * Creates the objects that the example scenes have in common and returns references to them, so
 * that callers can add components or adjust them. Text is built in two layers: a placed rectangle,
 * and a child that fills it and carries the UiText. Sprites are looked up by name in the engine's
 * atlas, which therefore has to be filled before a scene is built.
 */
#include "examples/example_kit.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_view.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "player/control_manager.h"

namespace bf {

Object& BuildExampleCamera(Scene& scene) {
  Object& o = scene.CreateObject("Main Camera");
  Camera& camera = o.Add<Camera>();
  camera.orthographicSize = 3.6f;
  camera.background = {0.08f, 0.09f, 0.12f, 1};
  return o;
}

Object& BuildExampleCanvas(Scene& scene) {
  Object& o = scene.CreateObject("Canvas");
  UiCanvas& canvas = o.Add<UiCanvas>();
  canvas.referenceSize = {1280, 720};
  canvas.fitHeight = 0.5f;
  return o;
}

UiText& AddFillText(Object& parent, const std::string& text, float fontSize) {
  Object& o = parent.GetScene().CreateObject("Text", &parent);
  UiRect& r = o.Add<UiRect>();
  // Anchors at opposite corners with a size of zero make the rectangle match its parent.
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.size = {0, 0};
  UiText& t = o.Add<UiText>();
  t.text = text;
  t.fontSize = fontSize;
  return t;
}

Object& AddLabel(Object& canvas, const std::string& text, Vec2 anchor, Vec2 at, float size) {
  Object& o = canvas.GetScene().CreateObject("Label", &canvas);
  // The height follows the font: size 24 gives a rectangle 36 high.
  PlaceUi(o, anchor, at, {1000, size * 1.5f});
  AddFillText(o, text, size);
  return o;
}

Object& BuildExampleBrick(Scene& scene, Vec2 position, int order) {
  Object& o = scene.CreateObject("Brick");
  o.SetPosition(Vec3(position));
  o.Add<SpriteView>(Engine::Get().atlas.Find("Tile-9"), order);
  return o;
}

// The name serves both as the object's name and as the key into the atlas.
Object& PlaceSprite(Scene& scene, const char* name, Vec2 at, int order, Color color) {
  Object& o = scene.CreateObject(name);
  o.SetPosition(Vec3(at));
  SpriteView& r = o.Add<SpriteView>(Engine::Get().atlas.Find(name), order);
  r.color = color;
  return o;
}

void AddExampleControlManager(Object& canvas, const TouchControls& controls) {
  ControlManager& manager = canvas.Add<ControlManager>();
  manager.moveJoystick = controls.joystick;
  manager.fireButton = controls.fireButton;
  // Shown once the example runs, with the kit's animation.
  Handle<ControlManager> handle(&manager);
  Engine::Get().tweens.CallAfter(
      0.1f,
      [handle] {
        // The handle is looked up when the delay ends, so a manager destroyed in the meantime is
        // skipped.
        if (ControlManager* m = handle.Get()) m->ShowControl();
      },
      true);
}

void SetNumbered(std::string& out, const char* prefix, int n) {
  // An int needs at most 11 characters, so a prefix of up to 36 fits beside it and the terminator;
  // snprintf cuts off anything longer.
  char text[48];
  std::snprintf(text, sizeof text, "%s%d", prefix, n);
  out.assign(text);
}

std::string Numbered(const char* prefix, int n) {
  std::string s;
  SetNumbered(s, prefix, n);
  return s;
}

}  // namespace bf
