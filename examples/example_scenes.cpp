/*
 * Holds the list of example names and the table that ties each name to the function building its
 * scene.
 */
#include "examples/example_scenes.h"

#include "platform/core/scene.h"

namespace bf {

const std::vector<std::string>& ExampleNames() {
  // Built once on the first call, so the returned reference stays valid for later callers.
  static const std::vector<std::string> names = {"tour",  "sprites", "animation", "text",
                                                 "ui",    "buttons", "scroll",    "touch",
                                                 "audio", "ads",     "tracking"};
  return names;
}

void RegisterExampleScenes(Scene& scene) {
  // These names must match the list above: run_example checks its argument against that list and
  // then loads the scene by the same name, so an entry without a registration would pass the check
  // and have no scene to load.
  scene.RegisterScene("tour", BuildTourExample);
  scene.RegisterScene("sprites", BuildSpritesExample);
  scene.RegisterScene("animation", BuildAnimationExample);
  scene.RegisterScene("text", BuildTextExample);
  scene.RegisterScene("ui", BuildUiExample);
  scene.RegisterScene("buttons", BuildButtonsExample);
  scene.RegisterScene("scroll", BuildScrollExample);
  scene.RegisterScene("touch", BuildTouchExample);
  scene.RegisterScene("audio", BuildAudioExample);
  scene.RegisterScene("ads", BuildAdsExample);
  scene.RegisterScene("tracking", BuildTrackingExample);
}

}  // namespace bf
