#pragma once
// Shows and hides the on-screen joystick and fire button as battles start, pause and end.

#include "battle/manual_singleton.h"

namespace bf {

class TouchButton;
class TouchJoystick;

/// The single instance is set in the creation step (ManualSingleton).
class ControlManager : public ManualSingleton<ControlManager> {
 public:
  /// Set by the scene; both belong to the scene's canvas and outlive this component's use.
  TouchJoystick* moveJoystick = nullptr;
  TouchButton* fireButton = nullptr;

  /// Shows the fire button, then the joystick, each with its show animation; hides them where
  /// no finger can reach the screen and none was used.
  void ShowControl();
  /// Hides the fire button, then the joystick, each with its hide animation.
  void HideControl();
  /// ShowControl or HideControl on the single instance, when the scene has one.
  static void SetShown(bool shown);
};

}  // namespace bf
