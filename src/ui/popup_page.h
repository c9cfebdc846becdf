#pragma once
// The battle's popups: pause, game over, stage cleared and the revive offer.

#include "platform/component.h"

namespace bf {

/// Shows one popup at a time over the game page. For now it opens the popups without their
/// slide-in, ads and buttons.
class PopupPage : public Component {
 public:
  Object* GameoverPopup = nullptr;
  Object* WinPopup = nullptr;
  Object* VideoAdsPopup = nullptr;
  Object* PausePopup = nullptr;

  void ShowPopup(Object* popup);
  void ShowPause();
  /// Hides the game-over animation, checks the high score, opens the game-over popup.
  void ShowGameover();
  /// Checks the high score and opens the win popup.
  void ShowWin();
  void ShowVideo();
};

}  // namespace bf
