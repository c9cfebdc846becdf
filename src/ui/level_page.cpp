#include "ui/level_page.h"

#include "platform/engine.h"
#include "services/house_ad_presenter.h"

namespace bf {

void LevelPage::OnUpdate() {
  if (GetInput().BackKeyDown() && !HouseAdPresenter::TakesInput()) GetApp().Quit();
}

}  // namespace bf
