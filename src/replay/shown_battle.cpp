#include "replay/shown_battle.h"

#include "battle/game_controller.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "ui/focus_pause.h"
#include "ui/game_board.h"
#include "ui/level_page.h"
#include "ui/ui_manager.h"

namespace bf {

UiManager* ReturnToLevelPage(Engine& engine, Handle<Object>& sign) {
  if (GameController* gc = GameController::Instance.Get()) gc->StopGame();
  GameController::SetScore(0);
  engine.clock.SetTimeScale(1);
  FocusPause::StopAllSounds();
  if (Object* shown = sign.Get()) engine.scene.Destroy(*shown);
  sign = {};
  engine.prefs.ResumeWrites();
  UiManager* ui = UiManager::Instance.Get();
  if (ui) {
    if (ui->Board) ui->Board->Close();
    // Shown afresh when the pause popup's STAGES showed it already: it reads the person's
    // preferences (the sound icon, the stages cleared) only as it opens.
    if (ui->LevelPage) ui->LevelPage->Hide();
    ui->OpenLevelPage();
  }
  return ui;
}

}  // namespace bf
