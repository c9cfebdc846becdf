#include "ui/ui_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "battle/custom_stage.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/engine.h"
#include "player/control_manager.h"
#include "services/ads_manager.h"
#include "services/house_ad_presenter.h"
#include "ui/game_events.h"
#include "ui/game_page.h"
#include "ui/game_settings.h"
#include "ui/level_page.h"
#include "ui/popup_page.h"

namespace bf {

namespace {
constexpr const char* kPlayCountKey = "PlayCount";
}

int UiManager::PlayCount() {
  return GetPrefs().ReadInt(kPlayCountKey, 1);
}

void UiManager::SetPlayCount(int count) {
  GetPrefs().WriteInt(kPlayCountKey, count);
}

void UiManager::OnStart() {
  GetApp().SetTargetFrameRate(kTargetFrameRate);
  if (LevelPage) LevelPage->GetObject().SetActivated(!OpenOnBattle);
  if (GamePage) GamePage->GetObject().SetActivated(OpenOnBattle);
  // A battle started at once can be paused before this first frame (its window was left or
  // closed while being set up): it waits under its popup, not frozen with nothing to press.
  if (PopupPage && !PopupPage->Shown()) PopupPage->GetObject().Deactivate();
  if (!OpenOnBattle) {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowBanner();
  }
  if (ControlManager* controls = ControlManager::Instance.Get()) {
    controls->GetObject().Activate();
    // A battle started before the first frame shows its controls when its doors open.
    if (!OpenOnBattle) controls->HideControl();
  }
  StartRoutine(IeDelayLogPlayCount());
  GameSettings::LoadKeys(GetInput().bindings);
  for (PageBase* page : {Settings, HowToPlay, Records}) {
    if (page) page->GetObject().Deactivate();
  }
  // A new player learns the controls before the first stage.
  if (!OpenOnBattle && HowToPlay && !GameSettings::HowToPlaySeen()) {
    OpenMenuPage(HowToPlay);
    GameSettings::SetHowToPlaySeen();
  }
}

void UiManager::OpenMenuPage(PageBase* page) {
  for (PageBase* other : {Settings, HowToPlay, Records}) {
    if (other && other != page) other->Hide();
  }
  if (page) page->Show();
}

bool UiManager::CloseMenuPage() {
  PageBase* shown = MenuPage();
  if (shown) shown->Hide();
  return shown != nullptr;
}

PageBase* UiManager::MenuPage() const {
  for (PageBase* page : {Settings, HowToPlay, Records}) {
    if (page && page->GetObject().IsActive()) return page;
  }
  return nullptr;
}

bool UiManager::BattleOpen() const {
  const GameController* controller = GameController::Instance.Get();
  return controller && controller->IngameObjects && controller->IngameObjects->IsActiveInTree() &&
         GamePage && GamePage->GetObject().IsActive();
}

bool UiManager::OnCloseRequest() {
  if (!BattleOpen() || !PopupPage) return true;
  GameController* controller = GameController::Instance.Get();
  // A battle won or lost has kept what it had to; one still opening pauses like one in play.
  if (PopupPage->Shown() || !controller || controller->GameState == 1 || controller->GameState == 2)
    return true;
  controller->ButtonPauseClick(nullptr);
  return false;
}

Routine UiManager::IeDelayLogPlayCount() {
  co_await WaitSeconds(kPlayCountDelay);
  // A stored count is outside text: one past the int range must not wrap.
  const int count = std::clamp(PlayCount(), 1, std::numeric_limits<int>::max() - 1);
  SetPlayCount(count + 1);
  // Saved before it is told: a kill between the two then loses one event, never sends a
  // count twice.
  GetPrefs().Save();
  GameEvents::LogPlayCount(count);
}

void UiManager::OpenGamePage() {
  if (LevelPage) LevelPage->Hide();
  if (GamePage) GamePage->Show();
  // The menu may have switched sound since the battle's button last looked.
  if (GameController* controller = GameController::Instance.Get()) controller->ChangeSoundImg();
}

void UiManager::OpenLevelPage() {
  // Back on the level page, a battle is on a built-in stage again until an own one is picked.
  CustomStage::Clear();
  if (LevelPage) LevelPage->Show();
  if (PopupPage) PopupPage->Hide();
  if (GamePage) GamePage->Hide();
  // However it was left (a battle, the demo, a replay), the level page has its banner.
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowBanner();
}

bool UiManager::PlayStage(int stage) {
  GameController::SetScore(0);
  GameData::SetState(stage);
  UiManager* ui = Instance.Get();
  if (ui) ui->OpenGamePage();
  GameController* controller = GameController::Instance.Get();
  if (!controller || controller->RequestStart(true)) return true;
  if (ui) ui->StageRefused(stage);
  return false;
}

void UiManager::StageRefused(int stage) {
  OpenLevelPage();
  // NEXT comes from a board that stopped time.
  GetClock().SetTimeScale(1);
  if (LevelPage) LevelPage->Tell("STAGE " + std::to_string(stage) + " CANNOT BE READ");
}

void UiManager::OnUpdate() {
  if (!GetInput().BackKeyDown() || !PopupPage || HouseAdPresenter::TakesInput()) return;
  if (LevelPage && LevelPage->GetObject().IsActive()) return;
  Object* shown = PopupPage->Shown();
  if (shown && shown == PopupPage->PausePopup) {
    PopupPage->OnButtonResumeClick();
    return;
  }
  // The end of a battle: back is the popup's way back to the stages; on the revive offer it
  // declines.
  if (shown && (shown == PopupPage->GameoverPopup || shown == PopupPage->WinPopup)) {
    PopupPage->OnButtonSelectBattleClick();
    return;
  }
  if (shown && shown == PopupPage->VideoAdsPopup) {
    PopupPage->OnButtonCancelClick();
    return;
  }
  GameController* controller = GameController::Instance.Get();
  const bool battleOpen =
      controller && controller->IngameObjects && controller->IngameObjects->IsActiveInTree();
  if (!shown && battleOpen) controller->ButtonPauseClick(nullptr);
}

}  // namespace bf
