#include "ui/ui_manager.h"

#include "battle/game_controller.h"
#include "platform/engine.h"
#include "ui/popup_page.h"

namespace bf {

void UiManager::OnUpdate() {
  if (!GetInput().BackKeyDown() || !PopupPage) return;
  Object* shown = PopupPage->Shown();
  if (shown && shown == PopupPage->PausePopup) {
    PopupPage->OnButtonResumeClick();
    return;
  }
  GameController* controller = GameController::Instance.Get();
  const bool battleOpen =
      controller && controller->IngameObjects && controller->IngameObjects->ActiveInHierarchy();
  if (!shown && battleOpen) controller->ButtonPauseClick(nullptr);
}

}  // namespace bf
