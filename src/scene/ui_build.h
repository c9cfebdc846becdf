#pragma once
// The small builders the scene's screens are made of: a label, a picture, a button, a
// rectangle stretched over its parent.

#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/ui_text.h"

namespace bf {

class Object;
class Scene;
class UiRect;

namespace ui_build {

/// The atlas's sprite of that name (null when missing).
Sprite Find(std::string_view name);
UiRect& Place(Object& o, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
UiText& Text(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size,
             std::string text, Color color, float fontSize, TextAlign align = TextAlign::Center);
Object& Picture(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
                Vec2 size, Sprite sprite, bool takesPointer = true);
/// A picture that clicks.
Object& Button(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
               Vec2 size, std::string_view sprite);
/// A plain button with a caption over the "Button" sprite; the caption is returned through
/// `caption` when asked for.
Object& TextButton(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
                   Vec2 size, std::string text, float fontSize, UiText** caption = nullptr);
Object& Stretched(Scene& scene, const char* name, Object& parent);

}  // namespace ui_build
}  // namespace bf
