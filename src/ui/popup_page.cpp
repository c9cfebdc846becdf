#include "ui/popup_page.h"

#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "player/control_manager.h"
#include "player/player.h"
#include "services/ads_manager.h"
#include "ui/sound_controller.h"

namespace bf {
namespace {

constexpr int kConfirmEffect = 10;
constexpr Vec2 kSlideFrom{0, 300};
constexpr float kSlideTime = 0.3f;
constexpr int kLastStage = 99;

void PlayClick(bool confirm) {
  SoundController* sound = SoundController::Intance.Get();
  if (!sound) return;
  sound->PlayerSoundEffect(sound->ClickSound);
  if (confirm) sound->PlayerSoundEffect(kConfirmEffect);
}

}  // namespace

void PopupPage::ShowPopup(Object* popup) {
  for (Object* p : {GameoverPopup, WinPopup, VideoAdsPopup, PausePopup}) {
    if (p) p->SetActive(p == popup);
  }
  if (ContainPopup) {
    if (auto* rect = ContainPopup->Get<UiRect>()) {
      GetTweens().Kill(*ContainPopup);
      rect->anchoredPosition = kSlideFrom;
      GetTweens()
          .AnchorPos(*ContainPopup, {0, 0}, kSlideTime)
          .WithEase(Ease::OutBack)
          .SetUnscaled();
    }
  }
  Show();
}

Object* PopupPage::Shown() const {
  if (!GetObject().ActiveSelf()) return nullptr;
  for (Object* p : {GameoverPopup, WinPopup, VideoAdsPopup, PausePopup}) {
    if (p && p->ActiveSelf()) return p;
  }
  return nullptr;
}

void PopupPage::ShowPause() {
  ControlManager::SetShown(false);
  ShowPopup(PausePopup);
}

void PopupPage::ShowGameover() {
  GameController* controller = GameController::Instance.Get();
  if (controller && controller->GameOverAni) controller->GameOverAni->SetActive(false);
  ControlManager::SetShown(false);
  if (controller) controller->CheckHighScore();
  ShowPopup(GameoverPopup);
}

void PopupPage::ShowWin() {
  ControlManager::SetShown(false);
  if (GameController* controller = GameController::Instance.Get()) controller->CheckHighScore();
  ShowPopup(WinPopup);
}

void PopupPage::ShowVideo() {
  ShowPopup(VideoAdsPopup);
}

void PopupPage::OnButtonRestartClick() {
  GameController::SetScore(0);
  PlayClick(true);
  if (GameController* controller = GameController::Instance.Get()) {
    controller->StopGame();
    controller->StartGame(true);
  }
  Hide();
}

void PopupPage::OnButtonResumeClick() {
  PlayClick(false);
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideBanner();
  GetClock().SetTimeScale(1);
  ControlManager::SetShown(true);
  Hide();
}

void PopupPage::OnButtonNextClick() {
  GameController* controller = GameController::Instance.Get();
  if (controller) controller->StopGame();
  PlayClick(true);
  bool isReset = false;
  if (GameData::State() > kLastStage - 1) {
    GameData::SetState(1);
    isReset = true;
  } else {
    GameData::SetState(GameData::State() + 1);
  }
  if (controller) controller->StartGame(isReset);
  Hide();
}

void PopupPage::OnButtonVideoClick() {
  // With no ad network no rewarded video is ever ready: the offer stays open, as with no ad
  // loaded.
}

void PopupPage::OnButtonCancelClick() {
  ShowGameover();
}

void PopupPage::OnUpdate() {
  Object* shown = Shown();
  if (!shown) return;
  if (GetInput().GetButtonDown(Input::kFire)) {
    if (UiButton* button = shown->FindInChildren<UiButton>()) {
      if (button->interactable && button->onClick) button->onClick();
    }
  }
}

}  // namespace bf
