#pragma once
// The touch controls as the settings want them: the stick on the left or the right, their
// size and their opacity.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class HudLayout;
class UiImage;

/// Each on-screen control sits in a HUD slot (which the HUD places) over a sizer (which this
/// scales). Checks the settings every frame and relays the HUD when they change.
class TouchLayout : public Component {
 public:
  struct Control {
    Object* slot = nullptr;
    Object* sizer = nullptr;
    Vec2 size;  ///< the slot's size at 100 %
    /// Its pictures, with the alpha each had when built.
    std::vector<UiImage*> images;
    std::vector<float> alphas;
  };
  HudLayout* hud = nullptr;
  Control stick;
  Control fire;

  void OnUpdate() override { Apply(); }
  void OnStart() override { Apply(); }
  /// Lays the controls out for the stored settings (when they changed since the last time).
  void Apply();
  /// Gathers a control's pictures under `root` and their alphas.
  static void CollectImages(Object& root, Control& control);

 private:
  int shownSide_ = -1, shownSize_ = -1, shownOpacity_ = -1;
};

}  // namespace bf
