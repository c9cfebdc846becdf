/*
 * Sets up the services, puts a demo component on the canvas and wires four buttons to its methods.
 * The table pairs each caption with its handler, so one loop builds them all.
 */
#include "examples/example_scenes.h"

#include <functional>

#include "examples/example_kit.h"
#include "platform/engine.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"
#include "scene/services_scene.h"
#include "services/firebase_demo.h"

namespace bf {

// The tracking facade and the remote configuration: two events, a fetch, the stored record.
void BuildTrackingExample(Scene& scene) {
  BuildExampleCamera(scene);
  BuildServices(scene);
  Object& canvas = BuildExampleCanvas(scene);
  FirebaseDemo& demo = canvas.Add<FirebaseDemo>();
  const SpriteAtlas& atlas = Engine::Get().atlas;
  AddLabel(canvas, "TRACKING AND REMOTE CONFIGURATION", {0.5f, 1}, {0, -60}, 32);
  AddLabel(canvas, "EACH BUTTON WRITES TO THE LOG", {0.5f, 1}, {0, -120});
  const struct {
    const char* label;
    void (FirebaseDemo::*handler)();
  } buttons[] = {{"EVENT 1", &FirebaseDemo::LogEvent1},
                 {"EVENT 2", &FirebaseDemo::LogEvent2},
                 {"FETCH", &FirebaseDemo::FetchData},
                 {"RECORD", &FirebaseDemo::ShowApiData}};
  for (int i = 0; i < 4; ++i) {
    Object& b = scene.CreateObject("Button", &canvas);
    // The centres fall at -450, -150, 150 and 450, symmetric about the middle; a width of 260
    // leaves gaps of 40.
    PlaceUi(b, {0.5f, 0.5f}, {-450.0f + i * 300, 0}, {260, 72});
    b.Add<UiImage>().sprite = atlas.Find("Button");
    // The method pointer is copied out of the local table, but the component is held by plain
    // address, so it must live as long as the buttons can be clicked.
    b.Add<UiButton>().onClick = std::bind_front(buttons[i].handler, &demo);
    AddFillText(b, buttons[i].label, 24);
  }
}

}  // namespace bf
