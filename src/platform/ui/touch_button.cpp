#include "platform/ui/touch_button.h"

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_widgets.h"

namespace bf {

void TouchButton::OnPointerDown(const PointerEvent&) {
  if (!IsShown()) return;
  ++fingers_;
  Feed();
}

void TouchButton::OnPointerUp(const PointerEvent&) {
  if (fingers_ == 0) return;  // pressed before a hide let go of it
  --fingers_;
  Feed();
}

void TouchButton::Release() {
  fingers_ = 0;
  if (Engine::Exists()) Feed();
}

void TouchButton::Feed() {
  Engine::Get().input.SetButton(InputSource::Touch, buttonName, fingers_ > 0);
  if (UiImage* image = GetObject().Get<UiImage>()) {
    Sprite s = fingers_ > 0 ? pressedSprite : normalSprite;
    if (s) image->sprite = s;
  }
}

}  // namespace bf
