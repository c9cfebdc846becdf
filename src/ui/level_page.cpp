/*
 * Runs the stage menu: activation refreshes the cleared count and turns the strip to the last
 * stage's page, and each update times the notice before it handles the back key.
 */
#include "ui/level_page.h"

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
  // Stages count from 1 and pages from 0, hence the subtraction: with 20 to a page, stage 20 opens
  // page 0 and stage 21 page 1.
  if (paging && StagesPerPage > 0) paging->ShowPage((GameData::State() - 1) / StagesPerPage);
}

void LevelPage::OnUpdate() {
  // The notice is timed ahead of the returns below, which would otherwise stop its countdown on
  // most frames. Unscaled time keeps it running when game time is slowed or stopped.
  if (noticeLeft_ > 0 && Notice) {
    noticeLeft_ -= GetClock().UnscaledDeltaTime();
    if (noticeLeft_ <= 0) NoticeBox().Deactivate();
  }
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

Object& LevelPage::NoticeBox() const {
  Object& text = Notice->GetObject();
  return text.Parent() && text.Parent() != &GetObject() ? *text.Parent() : text;
}

void LevelPage::Tell(std::string text) {
  if (!Notice) return;
  Notice->text = std::move(text);
  NoticeBox().Activate();
  noticeLeft_ = kNoticeSeconds;
}

void LevelPage::OnContinueClick() {
  const int stage = GameData::ContinueStage();
  if (UiManager::PlayStage(stage)) GameEvents::LogPlayerLevel(stage);
}

void LevelPage::OnQuitClick() {
  GetApp().Quit();
}

}  // namespace bf
