#include "player/control_manager.h"

#include "platform/touch_button.h"
#include "platform/touch_joystick.h"

namespace bf {

void ControlManager::ShowControl() {
  if (fireButton) fireButton->Show();
  if (moveJoystick) moveJoystick->Show();
}

void ControlManager::HideControl() {
  if (fireButton) fireButton->Hide();
  if (moveJoystick) moveJoystick->Hide();
}

}  // namespace bf
