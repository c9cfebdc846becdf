#include "player/control_manager.h"

#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"

namespace bf {

void ControlManager::ShowControl() {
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
