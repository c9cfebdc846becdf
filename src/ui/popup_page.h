#pragma once
// The battle's popups: pause, game over, stage cleared and the revive offer.

#include <functional>

#include "ui/page_base.h"

namespace bf {

/// Shows one popup at a time over the game page, sliding in on real time (the game is frozen
/// under the pause and revive popups); while the score board is up, the popup rests beside it
/// or under it, never over it. Its buttons drive the battle. The pause popup asks for an
/// interstitial as it opens; at a battle's end the interstitial that is due waits until the
/// player leaves the game-over or win popup (both spaced, see Interstitials).
class PopupPage : public PageBase {
 public:
  Object* GameoverPopup = nullptr;
  Object* WinPopup = nullptr;
  Object* VideoAdsPopup = nullptr;
  Object* PausePopup = nullptr;
  /// Holds the four popups; its rectangle slides in, from where PopupSpot rests.
  Object* ContainPopup = nullptr;
  /// ContainPopup's parent: the screen's middle, or the board's popup spot while it is open.
  Object* PopupSpot = nullptr;

  void ShowPopup(Object* popup);
  void ShowPause();
  /// Hides the game-over animation and the controls, checks the high score, opens the popup.
  void ShowGameover();
  /// Hides the controls, checks the high score and opens the win popup.
  void ShowWin();
  void ShowVideo();
  /// The popup now shown, or null.
  Object* Shown() const;

  void OnButtonSelectBattleClick();
  void OnButtonRestartClick();
  void OnButtonResumeClick();
  void OnButtonNextClick();
  void OnButtonVideoClick();
  /// Declines the revive offer: the battle is lost, and its board and game-over popup follow.
  void OnButtonCancelClick();
  /// The rewarded video's result: true revives the player once in this battle.
  void Revive(bool rewarded);

  /// A window may change its shape, and the board come or go, while a popup is up.
  void OnUpdate() override;

 private:
  /// Puts PopupSpot where the popup rests now; true when that is under the board.
  bool Place();
  /// Leaving the game-over or win popup while an interstitial is due: the popup and the board
  /// go, the ad shows, and `button` does its work once the ad has closed. False otherwise.
  bool AdBeforeLeaving(void (PopupPage::*button)());
};

}  // namespace bf
