#pragma once
// The small builders every page of the scene is made of: a placed text, picture or button,
// a rectangle that fills its parent, a sprite in the world.

#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/ui_widgets.h"

namespace bf {

class Object;
class Scene;

namespace build {

/// The atlas sprite of that name, or null.
Sprite FindSprite(std::string_view name);

/// A UI text placed on `parent` at `anchor` + `position`, `size` canvas units.
UiText& Text(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size,
             std::string text, Color color, float fontSize, TextAlign align = TextAlign::Center);
/// A UI picture; one that does not take the pointer lets touches through to what is below.
Object& Picture(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
                Vec2 size, Sprite sprite, bool takesPointer = true);
/// A picture of the named sprite.
Object& Icon(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size,
             std::string_view sprite);
/// A picture of the named sprite that clicks.
Object& Button(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
               Vec2 size, std::string_view sprite);
/// A button of the named sprite (none: a plain rectangle) with `text` across it, in a child
/// "Caption"; `caption` receives that text when given.
Object& TextButton(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position,
                   Vec2 size, std::string_view sprite, std::string text, Color color,
                   float fontSize, UiText** caption = nullptr);
/// A rectangle that fills its parent.
Object& Stretched(Scene& scene, const char* name, Object& parent);
/// A sprite in the world on `layer`.
Object& WorldSprite(Scene& scene, const char* name, Object* parent, std::string_view sprite,
                    Vec3 position, int layer);

}  // namespace build
}  // namespace bf
