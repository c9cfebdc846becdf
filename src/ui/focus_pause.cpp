/*
 * Decides from the game page, the controller's state, the popup and the clock whether a battle is
 * running, paused or absent. OnFocusLost uses the same tests to pause only a running battle, and
 * saves the preferences in every case.
 */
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

namespace {

bool BattleUndecided(const GameController* gc) {
  const UiManager* ui = UiManager::Instance.Get();
  const bool onGamePage = ui && ui->GamePage && ui->GamePage->GetObject().IsActiveInTree();
  // GameState 1 is a won battle; 1, 2 and IsGameover all count as decided.
  return onGamePage && gc && gc->IngameObjects && gc->IngameObjects->IsActiveInTree() &&
         !GameController::IsGameover && gc->GameState != 1 && gc->GameState != 2;
}

bool PopupShown() {
  const UiManager* ui = UiManager::Instance.Get();
  return ui && ui->PopupPage && ui->PopupPage->Shown();
}

}  // namespace

FocusPause::PlayState FocusPause::CurrentPlayState() {
  if (!BattleUndecided(GameController::Instance.Get())) return PlayState::None;
  // A popup counts as paused even if the clock still runs.
  const bool frozen = PopupShown() || Engine::Get().clock.TimeScale() <= 0;
  return frozen ? PlayState::Paused : PlayState::Running;
}

bool FocusPause::OnFocusLost() {
  Engine& engine = Engine::Get();
  bool paused = false;
  GameController* gc = GameController::Instance.Get();
  // Once the popup is up or the clock stands still, a second loss of focus does not press pause
  // again.
  if (BattleUndecided(gc) && !PopupShown() && engine.clock.TimeScale() > 0) {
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
