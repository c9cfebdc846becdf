/*
 * Helpers that create an object, place it, add its component and hand back a reference for further
 * setup. The UI ones build on one another, from Picture through Icon and Button to TextButton,
 * while WorldSprite makes a SpriteView instead of a UI element. Sprite names are resolved against
 * the engine's atlas during the call, so sprites added to the atlas later are not picked up.
 */
#include "scene/ui_builders.h"

#include "platform/engine.h"
#include "platform/render/sprite_view.h"
#include "platform/ui/ui_place.h"

namespace bf::build {

Sprite FindSprite(std::string_view name) {
  return Engine::Get().atlas.Find(name);
}

// Returns the label and not its object; a caller that needs the object goes through GetObject, as
// TextButton does.
UiText& Text(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size,
             std::string text, Color color, float fontSize, TextAlign align) {
  Object& o = scene.CreateObject(name, &parent);
  PlaceUi(o, anchor, position, size);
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
  PlaceUi(o, anchor, position, size);
  auto& image = o.Add<UiImage>();
  image.sprite = sprite;
  image.raycastTarget = takesPointer;
  return o;
}

Object& Icon(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size,
             std::string_view sprite) {
  return Picture(scene, name, parent, anchor, position, size, FindSprite(sprite));
}

Object& Button(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
               Vec2 size, std::string_view sprite) {
  Object& o = Icon(scene, name, parent, anchor, position, size, sprite);
  o.Add<UiButton>();
  return o;
}

Object& TextButton(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
                   Vec2 size, std::string_view sprite, std::string text, Color color,
                   float fontSize, UiText** caption) {
  Object& o = Button(scene, name, parent, anchor, position, size, sprite);
  UiText& label =
      Text(scene, "Caption", o, {0.5f, 0.5f}, {0, 0}, size, std::move(text), color, fontSize);
  // The caption fills its button, whatever size a layout gives the button later.
  UiRect& fill = *label.GetObject().Get<UiRect>();
  // Text has just placed the caption by its centre with a fixed size. Both anchors and the size
  // are overwritten, since a leftover size would count on top of the stretched anchors.
  fill.anchorMin = {0, 0};
  fill.anchorMax = {1, 1};
  fill.size = {0, 0};
  if (caption) *caption = &label;
  return o;
}

Object& Stretched(Scene& scene, const char* name, Object& parent) {
  Object& o = scene.CreateObject(name, &parent);
  auto& rect = o.Add<UiRect>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.size = {0, 0};
  return o;
}

Object& WorldSprite(Scene& scene, const char* name, Object* parent, std::string_view sprite,
                    Vec3 position, int layer) {
  // The parent is a pointer here, unlike in the UI builders, and is handed on unchanged.
  Object& o = scene.CreateObject(name, parent);
  o.Add<SpriteView>(FindSprite(sprite), layer);
  o.SetPosition(position);
  return o;
}

}  // namespace bf::build
