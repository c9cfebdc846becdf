#pragma once
// The base of the on-screen controls: an animated show and hide, and taking touches only
// while shown.

#include "platform/ui/ui_pointer.h"

namespace bf {

/// Show pops the control in (scale 0 to 1, OutBack); Hide shrinks it away (InBack) and
/// deactivates it at the end. Both run on unscaled time, so they finish while the game is
/// paused. A hidden or hiding control takes no touches and lets go of what it held at once.
class TouchControl : public UiPointerHandler {
 public:
  float showDuration = 0.25f;
  float hideDuration = 0.2f;

  void Show();
  void Hide();
  /// Shown or hidden at once, without animation (scene set-up).
  void SetShownImmediate(bool shown);
  /// True from Show until Hide (the animation may still be running).
  bool IsShown() const { return shown_; }

  void OnDeactivate() override { Release(); }
  bool TakesPointers() const override { return shown_; }

 protected:
  /// Lets go of every finger and resets what the control feeds.
  virtual void Release() = 0;

 private:
  bool shown_ = true;
};

}  // namespace bf
