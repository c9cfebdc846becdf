#pragma once
// The on-screen fire button: held while any finger presses it.

#include <string>

#include "platform/render/sprite_atlas.h"
#include "platform/ui/touch_control.h"

namespace bf {

/// Feeds the button `buttonName` as InputSource::Touch. Shows `pressedSprite` on the UiImage
/// of its object while held, `normalSprite` otherwise (when set).
class TouchButton : public TouchControl {
 public:
  std::string buttonName = "Fire1";
  Sprite normalSprite = nullptr;
  Sprite pressedSprite = nullptr;

  bool IsHeld() const { return fingers_ > 0; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 protected:
  void Release() override;

 private:
  void Feed();
  int fingers_ = 0;
};

}  // namespace bf
