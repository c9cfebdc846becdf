#pragma once
// The battle's popups: pause, game over, stage cleared and the revive offer.

#include "platform/core/component.h"

namespace bf {

/// Shows one popup at a time over the game page, sliding in on real time (the game is frozen
/// under the pause and revive popups). Its buttons drive the battle. The first button of the
/// shown popup is its default: the fire button (Space) presses it, so a keyboard player is
/// never stuck. With no ad network, a revive video is never ready and no interstitial is asked
/// for.
class PopupPage : public Component {
 public:
  Object* GameoverPopup = nullptr;
  Object* WinPopup = nullptr;
  Object* VideoAdsPopup = nullptr;
  Object* PausePopup = nullptr;
  /// Holds the four popups; its rectangle slides in.
  Object* ContainPopup = nullptr;

  void ShowPopup(Object* popup);
  void ShowPause();
  /// Hides the game-over animation and the controls, checks the high score, opens the popup.
  void ShowGameover();
  /// Hides the controls, checks the high score and opens the win popup.
  void ShowWin();
  void ShowVideo();
  void Show() { GetObject().SetActive(true); }
  void Hide() { GetObject().SetActive(false); }
  /// The popup now shown, or null.
  Object* Shown() const;

  void OnButtonRestartClick();
  void OnButtonResumeClick();
  void OnButtonNextClick();
  void OnButtonVideoClick();
  void OnButtonCancelClick();

  void OnUpdate() override;
};

}  // namespace bf
