#pragma once
// The menu's sound switch and rate button.

#include "platform/core/component.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

class UiImage;

/// The sound icon shows the stored switch whenever the menu is shown (the battle's own sound
/// button may have changed it meanwhile).
class StateMenu : public Component {
 public:
  Sprite ImgSoundOn = nullptr;
  Sprite ImgSoundOff = nullptr;
  UiImage* ImgSound = nullptr;

 private:
  int _state = 1;

 public:
  void OnActivate() override;
  /// Turns "OnSound" 0 into 1 and anything else into 0, then refreshes the icon.
  void OnButtonSoundClick();
  void ChangeSoundImg();
  /// Opens the app's store page.
  void OnButtonRateClick();
};

}  // namespace bf
