/*
 * Opens the battle's popups and carries out their buttons. The Show methods for a battle's end
 * first record the score, then all of them go through ShowPopup, which switches one popup on and
 * the others off and starts the slide. The buttons for stage choice, restart and next stage first
 * ask AdBeforeLeaving, which may hide the page and call the same button again after the ad. Place
 * runs on each update, so the resting spot follows the board and the window, while the slide moves
 * ContainPopup inside it.
 */
#include "ui/popup_page.h"

#include "battle/custom_stage.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/engine.h"
#include "platform/ui/ui_rect.h"
#include "player/control_manager.h"
#include "player/player.h"
#include "services/ads_manager.h"
#include "ui/game_board.h"
#include "ui/game_events.h"
#include "ui/game_page.h"
#include "ui/interstitials.h"
#include "ui/level_page.h"
#include "ui/sound_controller.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

// From above; from below when the popup rests under the board, so it never crosses it.
constexpr Vec2 kSlideFrom{0, 300};
constexpr float kSlideTime = 0.3f;
// The next button leads from 98 to 99, and from 99 back to stage 1.
constexpr int kLastStage = 99;

void PlayClick(bool confirm) {
  SoundController* sound = SoundController::Intance.Get();
  if (!sound) return;
  sound->PlayerSoundEffect(sound->ClickSound);
  if (confirm) sound->PlayerSoundEffect(SoundEffect::Confirm);
}

// The level page shows each stage's best score and whether it was cleared.
void RecordStage(bool cleared) {
  // An own stage is scored under its content hash and returns here, so the score and cleared mark
  // of the numbered stage in GameData stay as they are.
  if (const CustomStage::Infor* own = CustomStage::Current()) {
    CustomStage::RecordScore(own->hash, GameController::Score());
    return;
  }
  const int stage = GameData::State();
  GameData::RecordScore(stage, GameController::Score());
  if (cleared) GameData::SetCleared(stage);
}

void CloseBoard() {
  UiManager* ui = UiManager::Instance.Get();
  if (ui && ui->Board) ui->Board->Close();
}

}  // namespace

void PopupPage::ShowPopup(Object* popup) {
  for (Object* p : {GameoverPopup, WinPopup, VideoAdsPopup, PausePopup}) {
    if (p) p->SetActivated(p == popup);
  }
  // The spot is set before the slide begins, because its answer decides the side the popup comes
  // from.
  const bool underBoard = Place();
  if (ContainPopup) {
    if (auto* rect = ContainPopup->Get<UiRect>()) {
      // A slide still running from an earlier popup would fight the new one over the same offset.
      GetTweens().Kill(*ContainPopup);
      // The offset starts 300 above the spot, or 300 below it under the board, and ends at 0.
      rect->offset = underBoard ? -kSlideFrom : kSlideFrom;
      GetTweens()
          .MoveOffset(*ContainPopup, {0, 0}, kSlideTime)
          .WithEase(Ease::OutBack)
          .SetUnscaled();
    }
  }
  Show();
}

bool PopupPage::Place() {
  UiRect* spot = PopupSpot ? PopupSpot->Get<UiRect>() : nullptr;
  if (!spot) return false;
  UiManager* ui = UiManager::Instance.Get();
  const GameBoard* board = ui ? ui->Board : nullptr;
  if (!board || !board->IsOpen()) {
    // With no open board the popup goes back to the middle, also when the board closes while a
    // popup is up.
    spot->offset = {0, 0};
    return false;
  }
  const GameBoard::Spots spots = board->Arrange(GetApp().ScreenSize());
  spot->offset = spots.popup;
  // Offsets grow upward, so a smaller y means that the popup rests lower than the board.
  return spots.popup.y < spots.board.y;
}

void PopupPage::OnUpdate() {
  Place();
}

bool PopupPage::AdBeforeLeaving(void (PopupPage::*button)()) {
  Object* shown = Shown();
  // The repeated call passes through here too: Hide below has switched the page off, Shown then
  // gives null, and the button does its work instead of asking for a second ad.
  if ((shown != GameoverPopup && shown != WinPopup) || !Interstitials::Due()) return false;
  Hide();
  CloseBoard();
  // The page is held by a handle, not by a plain pointer, since it may be gone when the ad closes.
  Interstitials::Request([page = Handle<PopupPage>(this), button] {
    if (PopupPage* p = page.Get()) (p->*button)();
  });
  return true;
}

Object* PopupPage::Shown() const {
  // A popup can keep its own active state while the page is hidden, so the page is asked first.
  if (!GetObject().IsActive()) return nullptr;
  for (Object* p : {GameoverPopup, WinPopup, VideoAdsPopup, PausePopup}) {
    if (p && p->IsActive()) return p;
  }
  return nullptr;
}

void PopupPage::ShowPause() {
  ControlManager::SetShown(false);
  ShowPopup(PausePopup);
  Interstitials::Request();
}

void PopupPage::ShowGameover() {
  GameController* controller = GameController::Instance.Get();
  if (controller && controller->GameOverAni) controller->GameOverAni->Deactivate();
  ControlManager::SetShown(false);
  if (controller) controller->CheckHighScore();
  // The score is recorded before the popup opens, because its restart and stage choice buttons set
  // the score to 0.
  RecordStage(false);
  ShowPopup(GameoverPopup);
}

void PopupPage::ShowWin() {
  ControlManager::SetShown(false);
  if (GameController* controller = GameController::Instance.Get()) controller->CheckHighScore();
  RecordStage(true);
  ShowPopup(WinPopup);
}

void PopupPage::ShowVideo() {
  ShowPopup(VideoAdsPopup);
}

void PopupPage::OnButtonSelectBattleClick() {
  // This check stays ahead of every change: when it returns true the whole method runs again
  // later, and work done before it would be done twice.
  if (AdBeforeLeaving(&PopupPage::OnButtonSelectBattleClick)) return;
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowBanner();
  GameController::SetScore(0);
  PlayClick(true);
  CloseBoard();
  UiManager* ui = UiManager::Instance.Get();
  if (ui && ui->LevelPage) ui->LevelPage->Show();
  Hide();
  if (ui && ui->GamePage) ui->GamePage->Hide();
  if (GameController* controller = GameController::Instance.Get()) controller->StopGame();
  // The level page is not frozen: the board stopped time when its tally ended.
  GetClock().SetTimeScale(1);
}

void PopupPage::OnButtonRestartClick() {
  if (AdBeforeLeaving(&PopupPage::OnButtonRestartClick)) return;
  GameController::SetScore(0);
  PlayClick(true);
  CloseBoard();
  if (GameController* controller = GameController::Instance.Get()) {
    // The old battle is stopped before the new one is requested.
    controller->StopGame();
    controller->RequestStart(true);
  }
  Hide();
}

void PopupPage::OnButtonResumeClick() {
  PlayClick(false);
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideBanner();
  // Takes back what the pause did: time runs again and the controls return.
  GetClock().SetTimeScale(1);
  ControlManager::SetShown(true);
  Hide();
}

void PopupPage::OnButtonNextClick() {
  if (AdBeforeLeaving(&PopupPage::OnButtonNextClick)) return;
  GameController* controller = GameController::Instance.Get();
  if (controller) controller->StopGame();
  PlayClick(true);
  CloseBoard();
  // Becomes true where the run begins anew, for an own stage or for the step from 99 to 1, and is
  // handed on to RequestStart.
  bool isReset = false;
  // An own stage has no next one: it starts again.
  if (CustomStage::Current()) {
    isReset = true;
  } else if (GameData::State() > kLastStage - 1) {
    GameData::SetState(1);
    isReset = true;
  } else {
    GameData::SetState(GameData::State() + 1);
  }
  // By now GameData holds the new number, so a refusal names the stage that could not start. The
  // return skips both Hide and the logged event.
  if (controller && !controller->RequestStart(isReset)) {
    if (UiManager* ui = UiManager::Instance.Get()) ui->StageRefused(GameData::State());
    return;
  }
  Hide();
  GameEvents::LogNextStage(GameData::State());
}

void PopupPage::OnButtonVideoClick() {
  if (AdsManager* ads = AdsManager::Instance.Get()) {
    ads->ShowReward([page = Handle<PopupPage>(this)](bool rewarded) {
      if (PopupPage* p = page.Get()) p->Revive(rewarded);
    });
  }
}

void PopupPage::Revive(bool rewarded) {
  // A video without its reward changes nothing: the offer stays up and can still be taken or
  // declined.
  if (!rewarded) return;
  // Cleared once the reward is given, so the revive counts as used for this battle.
  GameController::CanRerive = false;
  GameEvents::LogRevive(GameData::State());
  GameController* controller = GameController::Instance.Get();
  if (controller) controller->RequestRevive();
  Hide();
}

void PopupPage::OnButtonCancelClick() {
  // Declining loses the battle as a last life lost without an offer does: it is over, the
  // board tallies it, and the game-over popup opens beside the board.
  GameController* controller = GameController::Instance.Get();
  // Without a player, or in another GameState, there is no running battle to lose, and the
  // game-over popup opens directly.
  if (controller && controller->Player1 && controller->GameState == 0) {
    Hide();
    controller->Player1->SetGameover();
    return;
  }
  ShowGameover();
}

}  // namespace bf
