#pragma once
// Building blocks the example scenes share: a camera, a canvas, labels and a brick.

#include <string>

#include "platform/core/math.h"

namespace bf {

class Object;
class Scene;
struct TouchControls;
class UiText;

/// A camera at the origin (orthographic size 3.6) on a dark background.
Object& BuildExampleCamera(Scene& scene);
/// A canvas for 1280 x 720, matching width and height halfway.
Object& BuildExampleCanvas(Scene& scene);
/// A text child of `parent` filling it.
UiText& AddFillText(Object& parent, const std::string& text, float fontSize);
/// A UI label on `canvas`: a 1000-wide rectangle at `anchor` + `at` holding `text`.
Object& AddLabel(Object& canvas, const std::string& text, Vec2 anchor, Vec2 at, float size = 24);
/// A brick sprite ("Tile-9") at `position`.
Object& BuildExampleBrick(Scene& scene, Vec2 position, int order = 0);
/// An object showing the atlas sprite `name` at `at`.
Object& PlaceSprite(Scene& scene, const char* name, Vec2 at, int order, Color color = {});
/// A ControlManager on `canvas` for the kit's controls, showing them a moment after start.
void AddExampleControlManager(Object& canvas, const TouchControls& controls);
/// `prefix` followed by `n`, written into `out` without the temporaries of operator+.
void SetNumbered(std::string& out, const char* prefix, int n);
std::string Numbered(const char* prefix, int n);

}  // namespace bf
