#include "ui/level_page.h"

#include "battle/game_data.h"
#include "platform/engine.h"
#include "services/house_ad_presenter.h"
#include "ui/horizontal_scroll.h"

namespace bf {

void LevelPage::OnActivate() {
  openedFrame_ = GetClock().FrameCount();
  HorizontalScroll* paging = GetObject().FindInChildren<HorizontalScroll>(true);
  if (paging && StagesPerPage > 0) paging->ShowPage((GameData::State() - 1) / StagesPerPage);
}

void LevelPage::OnUpdate() {
  if (GetClock().FrameCount() == openedFrame_) return;
  if (GetInput().BackKeyDown() && !HouseAdPresenter::TakesInput()) GetApp().Quit();
}

}  // namespace bf
