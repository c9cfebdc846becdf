/*
 * Ties one button to a stage: SetLevel numbers it, chains the click handler and draws the stored
 * record. Each later activation reads the record again, so a newer score or cleared mark shows.
 */
#include "ui/item_level.h"

#include <cstdio>
#include <string>

#include "battle/game_data.h"
#include "platform/core/object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "ui/game_events.h"
#include "ui/ui_manager.h"

namespace bf {

void ItemLevel::OnActivate() {
  // Level is 0 until SetLevel runs, and there is no record to look up before that.
  if (Level > 0) ShowRecord();
}

void ItemLevel::SetLevel(int _Level) {
  Level = _Level;
  if (TxtLevel) {
    char label[16];
    std::snprintf(label, sizeof label, "#%d", Level);
    TxtLevel->text = label;
  }
  if (UiButton* button = GetObject().Get<UiButton>()) {
    // A handler set before (by the scene) is kept and runs first.
    button->onClick = [previous = std::move(button->onClick), this] {
      if (previous) previous();
      LevelClick();
    };
  }
  ShowRecord();
}

void ItemLevel::LevelClick() {
  // The event is logged only when PlayStage reports success.
  if (UiManager::PlayStage(Level)) GameEvents::LogPlayerLevel(Level);
}

void ItemLevel::ShowRecord() {
  const int best = GameData::BestScore(Level);
  if (TxtBest) TxtBest->text = best > 0 ? std::to_string(best) : "";
  if (ClearedMark) ClearedMark->SetActivated(GameData::IsCleared(Level));
}

}  // namespace bf
