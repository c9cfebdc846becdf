#include "ui/level_page.h"

#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/engine.h"
#include "platform/ui/ui_text.h"
#include "services/house_ad_presenter.h"
#include "ui/game_events.h"
#include "ui/horizontal_scroll.h"
#include "ui/ui_manager.h"

namespace bf {

void LevelPage::OnActivate() {
  ShowCleared();
  openedFrame_ = GetClock().FrameCount();
  HorizontalScroll* paging = GetObject().FindInChildren<HorizontalScroll>(true);
  if (paging && StagesPerPage > 0) paging->ShowPage((GameData::State() - 1) / StagesPerPage);
}

void LevelPage::OnUpdate() {
  if (GetClock().FrameCount() == openedFrame_) return;
  if (!GetInput().BackKeyDown() || HouseAdPresenter::TakesInput()) return;
  UiManager* ui = UiManager::Instance.Get();
  if (ui && ui->CloseMenuPage()) return;
  GetApp().Quit();
}

void LevelPage::ShowCleared() {
  if (TxtCleared) {
    TxtCleared->text = std::to_string(GameData::ClearedCount()) + " / " +
                       std::to_string(GameData::kLastStage) + " CLEARED";
  }
}

void LevelPage::OnContinueClick() {
  const int stage = GameData::ContinueStage();
  GameController::SetScore(0);
  GameData::SetState(stage);
  if (UiManager* ui = UiManager::Instance.Get()) ui->OpenGamePage();
  if (GameController* controller = GameController::Instance.Get()) controller->RequestStart(true);
  GameEvents::LogPlayerLevel(stage);
}

void LevelPage::OnQuitClick() {
  GetApp().Quit();
}

}  // namespace bf
