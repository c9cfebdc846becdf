/*
 * Counts the fingers on a button and passes the held state to Input and the picture after each
 * change, so it stays pressed until the last finger lifts or Release clears the count.
 */
#include "platform/ui/touch_button.h"

#include "platform/core/scene.h"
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
  Feed();
}

void TouchButton::Feed() {
  if (Input* input = GetObject().GetScene().Service<Input>()) {
    input->SetButton(InputSource::Touch, buttonName, fingers_ > 0);
  }
  if (UiImage* image = GetObject().Get<UiImage>()) {
    Sprite s = fingers_ > 0 ? pressedSprite : normalSprite;
    // An unset sprite leaves the picture unchanged.
    if (s) image->sprite = s;
  }
}

}  // namespace bf
