/*
 * Builds a scene with four buttons that call straight into one ApiDemo component on the canvas,
 * and a line of text that follows the state of the rewarded clip. The text is polled every frame
 * but rewritten only when the state changes. The services are built before the canvas and the
 * demo.
 */
#include "examples/example_scenes.h"

#include <functional>

#include "examples/example_kit.h"
#include "platform/engine.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_widgets.h"
#include "scene/services_scene.h"
#include "services/ads_manager.h"
#include "services/api_demo.h"

namespace bf {

namespace {

// Shows whether the rewarded clip is ready, without a string built per frame.
class RewardReadout : public Component {
 public:
  UiText* text = nullptr;
  void OnUpdate() override {
    AdsManager* ads = AdsManager::Instance.Get();
    // A missing manager counts as a clip that is not ready.
    const bool ready = ads && ads->IsRewardReady();
    if (ready == shown_) return;
    shown_ = ready;
    text->text = ready ? "REWARDED CLIP READY" : "REWARDED CLIP LOADING";
  }

 private:
  bool shown_ = true;
};

}  // namespace

// The ads facade over the house network: banner, interstitial card and rewarded clip.
void BuildAdsExample(Scene& scene) {
  BuildExampleCamera(scene);
  BuildServices(scene);
  Object& canvas = BuildExampleCanvas(scene);
  ApiDemo& demo = canvas.Add<ApiDemo>();
  const SpriteAtlas& atlas = Engine::Get().atlas;
  AddLabel(canvas, "ADS", {0.5f, 1}, {0, -60}, 32);
  Object& readout = AddLabel(canvas, "", {0.5f, 1}, {0, -120});
  // AddLabel returns the outer rectangle; the UiText sits on a child of it, hence the search.
  readout.Add<RewardReadout>().text = readout.FindInChildren<UiText>(true);
  const struct {
    const char* label;
    void (ApiDemo::*handler)();
  } buttons[] = {{"BANNER", &ApiDemo::ShowBanner},
                 {"NO BANNER", &ApiDemo::HideBanner},
                 {"CARD", &ApiDemo::ShowFull},
                 {"CLIP", &ApiDemo::ShowReward}};
  for (int i = 0; i < 4; ++i) {
    Object& b = scene.CreateObject("Button", &canvas);
    // Positions run -450, -150, 150, 450: a step of 300 with 260-wide buttons leaves gaps of 40.
    PlaceUi(b, {0.5f, 0.5f}, {-450.0f + i * 300, 40}, {260, 72});
    b.Add<UiImage>().sprite = atlas.Find("Button");
    b.Add<UiButton>().onClick = std::bind_front(buttons[i].handler, &demo);
    AddFillText(b, buttons[i].label, 24);
  }
}

}  // namespace bf
