#pragma once
// Small demo scenes: the default one the game shows until the battle exists, and one per
// engine feature (sprites, animation, text, UI layout, buttons, scroll view, touch, audio).

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class Object;
class Scene;
struct TouchControls;
class UiRect;
class UiText;

/// "demo" first, then the feature demos, as --demo takes them.
const std::vector<std::string>& DemoNames();
/// The scene name a demo is registered under.
std::string DemoSceneName(const std::string& demo);
/// Registers every demo scene.
void RegisterDemoScenes(Scene& scene);

// Building blocks shared by the demos.
/// A camera at the origin (orthographic size 3.6) on a dark background.
Object& BuildDemoCamera(Scene& scene);
/// A canvas for 1280 x 720, matching width and height halfway.
Object& BuildDemoCanvas(Scene& scene);
/// Gives `object` a UiRect anchored at one point of its parent.
UiRect& PlaceUi(Object& object, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
/// A text child of `parent` filling it.
UiText& AddFillText(Object& parent, const std::string& text, float fontSize);
/// A brick sprite ("Tile-9") at `position`.
Object& BuildDemoBrick(Scene& scene, Vec2 position, int order = 0);
/// A ControlManager on `canvas` for the kit's controls, showing them a moment after start.
void AddDemoControlManager(Object& canvas, const TouchControls& controls);

}  // namespace bf
