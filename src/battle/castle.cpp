#include "battle/castle.h"

#include "battle/game_controller.h"
#include "platform/render/sprite_view.h"

namespace bf {

void Castle::OnActivate() {
  auto* renderer = GetObject().Get<SpriteView>();
  if (renderer && whole_) renderer->sprite = whole_;
}

void Castle::Gameover() {
  // A shell during an opening cannot end that battle, so it must not leave the ruin drawn.
  const GameController* controller = GameController::Instance.Get();
  if (controller && controller->Opening()) return;
  if (auto* renderer = GetObject().Get<SpriteView>()) {
    if (renderer->sprite != ImgDie) whole_ = renderer->sprite;
    renderer->sprite = ImgDie;
  }
  if (GameController* gc = GameController::Instance.Get()) {
    if (gc->GameState == 0) gc->CastleFell = true;
    gc->GameOver();
  }
}

}  // namespace bf
