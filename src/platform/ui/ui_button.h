#pragma once
// A button: clicks on its rectangle call its handler.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

/// Clicks on the rectangle (pointer down and up inside it) call onClick.
class UiButton : public Component {
 public:
  std::function<void()> onClick;
  bool interactable = true;
  /// Stands for the back key (a touch player's pause): a press on it is told as one.
  bool backKey = false;
  /// Pressed look: the image is tinted with this while a pointer holds the button.
  Color pressedColor{0.7f, 0.7f, 0.7f, 1};
  /// Shown instead of the image's sprite while pressed, when set.
  Sprite pressedSprite = nullptr;
  bool IsPressed() const { return pressed_; }
  void SetPressed(bool pressed) { pressed_ = pressed; }

 private:
  bool pressed_ = false;
};

}  // namespace bf
