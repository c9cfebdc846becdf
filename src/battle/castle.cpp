/*
 * Swaps the base's sprite between whole and ruined, and reports the loss.
 */
#include "battle/castle.h"

#include "battle/game_controller.h"
#include "platform/render/sprite_view.h"

namespace bf {

void Castle::OnActivate() {
  auto* renderer = GetObject().Get<SpriteView>();
  if (renderer && whole_) renderer->sprite = whole_;
}

void Castle::Gameover() {
  if (auto* renderer = GetObject().Get<SpriteView>()) {
    // On a second hit the ruin already shows; saving it would lose the whole look.
    if (renderer->sprite != ImgDie) whole_ = renderer->sprite;
    renderer->sprite = ImgDie;
  }
  if (GameController* controller = GameController::Instance.Get()) controller->GameOver();
}

}  // namespace bf
