#include "ui/focus_pause.h"

#include <vector>

#include "battle/game_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "ui/game_page.h"
#include "ui/popup_page.h"
#include "ui/ui_manager.h"

namespace bf {

bool FocusPause::OnFocusLost() {
  Engine& engine = Engine::Get();
  bool paused = false;
  GameController* gc = GameController::Instance.Get();
  const UiManager* ui = UiManager::Instance.Get();
  const bool onGamePage = ui && ui->GamePage && ui->GamePage->GetObject().IsActiveInTree();
  const bool popupShown = ui && ui->PopupPage && ui->PopupPage->Shown();
  const bool running = gc && gc->IngameObjects && gc->IngameObjects->IsActiveInTree() &&
                       !GameController::IsGameover && gc->GameState != 1 && gc->GameState != 2;
  if (running && onGamePage && !popupShown && engine.clock.TimeScale() > 0) {
    gc->ButtonPauseClick(nullptr);
    StopAllSounds();
    paused = true;
  }
  engine.prefs.Save();
  return paused;
}

void FocusPause::StopAllSounds() {
  std::vector<AudioSource*> sources;
  for (Object* root : Engine::Get().scene.Roots()) root->FindAllInChildren(sources, true);
  for (AudioSource* source : sources) source->Stop();
}

}  // namespace bf
