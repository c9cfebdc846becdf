#include "ui/popup_page.h"

#include "battle/game_controller.h"

namespace bf {

void PopupPage::ShowPopup(Object* popup) {
  for (Object* p : {GameoverPopup, WinPopup, VideoAdsPopup, PausePopup}) {
    if (p) p->SetActive(p == popup);
  }
  GetObject().SetActive(true);
}

void PopupPage::ShowPause() {
  ShowPopup(PausePopup);
}

void PopupPage::ShowGameover() {
  GameController* controller = GameController::Instance.Get();
  if (controller && controller->GameOverAni) controller->GameOverAni->SetActive(false);
  if (controller) controller->CheckHighScore();
  ShowPopup(GameoverPopup);
}

void PopupPage::ShowWin() {
  if (GameController* controller = GameController::Instance.Get()) controller->CheckHighScore();
  ShowPopup(WinPopup);
}

void PopupPage::ShowVideo() {
  ShowPopup(VideoAdsPopup);
}

}  // namespace bf
