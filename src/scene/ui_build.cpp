/*
 * Helpers that create a child object under a parent, place it and add the UI component it needs.
 * They build on one another: TextButton calls Button, and Button calls Picture. Sprites are looked
 * up by name in the engine's atlas at the moment of building, so the atlas has to be filled before
 * a screen is made.
 */
#include "scene/ui_build.h"

#include "platform/engine.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"

namespace bf::ui_build {

Sprite Find(std::string_view name) {
  return Engine::Get().atlas.Find(name);
}

UiRect& Place(Object& o, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  return PlaceUi(o, anchor, position, size, pivot);
}

UiText& Text(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size,
             std::string text, Color color, float fontSize, TextAlign align) {
  Object& o = scene.CreateObject(name, &parent);
  Place(o, anchor, position, size);
  auto& label = o.Add<UiText>();
  label.text = std::move(text);
  label.color = color;
  label.fontSize = fontSize;
  label.align = align;
  return label;
}

Object& Picture(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
                Vec2 size, Sprite sprite, bool takesPointer) {
  Object& o = scene.CreateObject(name, &parent);
  Place(o, anchor, position, size);
  auto& image = o.Add<UiImage>();
  image.sprite = sprite;
  image.raycastTarget = takesPointer;
  return o;
}

Object& Button(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
               Vec2 size, std::string_view sprite) {
  Object& o = Picture(scene, name, parent, anchor, position, size, Find(sprite));
  o.Add<UiButton>();
  return o;
}

Object& TextButton(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
                   Vec2 size, std::string text, float fontSize, UiText** caption) {
  Object& o = Button(scene, name, parent, anchor, position, size, "Button");
  // The resting look is the picture's own sprite; only the pressed one is set on the button.
  o.Get<UiButton>()->pressedSprite = Find("Button-Pressed");
  // The caption is centred with the button's present size, so it does not follow a later resize.
  UiText& label = Text(scene, "Caption", o, {0.5f, 0.5f}, {0, 0}, size, std::move(text),
                       {1, 1, 1, 1}, fontSize);
  if (caption) *caption = &label;
  return o;
}

Object& Stretched(Scene& scene, const char* name, Object& parent) {
  Object& o = scene.CreateObject(name, &parent);
  auto& rect = o.Add<UiRect>();
  // Anchors at opposite corners with no size of its own tie the rectangle to its parent's edges.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.size = {0, 0};
  return o;
}

}  // namespace bf::ui_build
