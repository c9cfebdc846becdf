#include "replay/end_of_shown_battle.h"

#include "ui/popup_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

// Declines the revive offer nobody takes; true once the popup of the battle's end (won or
// lost) is up.
bool ShowTheEnd() {
  const UiManager* ui = UiManager::Instance.Get();
  PopupPage* popups = ui ? ui->PopupPage : nullptr;
  if (!popups) return false;
  Object* shown = popups->Shown();
  if (shown && shown == popups->VideoAdsPopup) popups->OnButtonCancelClick();
  shown = popups->Shown();
  return shown && (shown == popups->GameoverPopup || shown == popups->WinPopup);
}

}  // namespace

bool EndOfShownBattle::Over(float dt, bool decided) {
  waited_ += dt;
  if (!decided || ShowTheEnd()) shown_ += dt;
  return shown_ >= linger_ || waited_ >= most_;
}

}  // namespace bf
