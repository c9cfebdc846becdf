#pragma once
// One tiny scene per engine feature. run_example shows one in a window or runs it headless
// (as CI does) and fails on a logged warning.

#include <string>
#include <vector>

namespace bf {

class Scene;

/// The examples by name: "tour" first, then one per feature.
const std::vector<std::string>& ExampleNames();
/// Registers every example as a scene named after it.
void RegisterExampleScenes(Scene& scene);

/// A tank driving over a brick wall, a button that counts its clicks, the touch controls.
void BuildTourExample(Scene& scene);
/// Layers, colours, mirrors and turns of sprites.
void BuildSpritesExample(Scene& scene);
/// Animation states by name, and an effect that plays again from its end event.
void BuildAnimationExample(Scene& scene);
/// World-space text: sizes, colours, several lines, sorting against sprites.
void BuildTextExample(Scene& scene);
/// UI anchors, a stretched bar, a scaled box and aligned text.
void BuildUiExample(Scene& scene);
/// Buttons with click handlers and a pressed look; one that takes no clicks.
void BuildButtonsExample(Scene& scene);
/// A horizontal scroll view with drag events.
void BuildScrollExample(Scene& scene);
/// The touch controls and a d-pad picture following the axes.
void BuildTouchExample(Scene& scene);
/// Overlapping voices from the game's effects.
void BuildAudioExample(Scene& scene);
/// The ads facade over the house network: banner, interstitial card, rewarded clip.
void BuildAdsExample(Scene& scene);
/// The tracking facade's events, a remote fetch and the stored record.
void BuildTrackingExample(Scene& scene);

}  // namespace bf
