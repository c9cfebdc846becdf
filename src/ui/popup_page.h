#pragma once
// The battle's popups: pause, game over, stage cleared and the revive offer.

#include "ui/page_base.h"

namespace bf {

/// Shows one popup at a time over the game page, sliding in on real time (the game is frozen
/// under the pause and revive popups). Its buttons drive the battle. The pause, game-over and
/// win popups ask for an interstitial as they open (spaced, see Interstitials).
class PopupPage : public PageBase {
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
  /// The popup now shown, or null.
  Object* Shown() const;

  void OnButtonSelectBattleClick();
  void OnButtonRestartClick();
  void OnButtonResumeClick();
  void OnButtonNextClick();
  void OnButtonVideoClick();
  void OnButtonCancelClick();
  /// The rewarded video's result: true revives the player once in this battle.
  void Revive(bool rewarded);
};

}  // namespace bf
