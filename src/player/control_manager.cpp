#include "player/control_manager.h"

#include "platform/engine.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"

namespace bf {

void ControlManager::ShowControl() {
  // A desktop without a touch screen is played with keys, a pad or the computer player: a stick
  // and a button no finger can reach would only stand beside the field.
  if (!GetApp().HasTouchScreen() && GetInput().LastUsed() != InputSource::Touch) {
    HideControl();
    return;
  }
  if (fireButton) fireButton->Show();
  if (moveJoystick) moveJoystick->Show();
}

void ControlManager::HideControl() {
  if (fireButton) fireButton->Hide();
  if (moveJoystick) moveJoystick->Hide();
}

void ControlManager::SetShown(bool shown) {
  ControlManager* controls = Instance.Get();
  if (!controls) return;
  if (shown) {
    controls->ShowControl();
  } else {
    controls->HideControl();
  }
}

}  // namespace bf
