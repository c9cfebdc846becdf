/*
 * Runs the life of a power-up: activation starts a removal timer and a later blink timer, SetType
 * picks the picture, and TypeOfDraw turns a random number into a type.
 */
#include "player/gift.h"

#include "battle/game_controller.h"
#include "platform/render/sprite_view.h"

namespace bf {

void Gift::OnCreate() {
  renderer_ = GetObject().Get<SpriteView>();
}

void Gift::OnActivate() {
  // Timers outlive a switch-off, so one left from an earlier showing would remove this one too
  // soon.
  Cancel("UnActive");
  Schedule("UnActive", kShowTime, [this] { UnActive(); });
  Cancel("Blink");
  ShowPicture(true);
  // Blinking starts 17 s in and flips the picture every 0.15 s until UnActive at 20 s.
  ScheduleRepeating("Blink", kShowTime - kBlinkTime, kBlinkPeriod, [this] { Blink(); });
}

void Gift::SetType(int type) {
  IdGift = type;
  if (!renderer_) renderer_ = GetObject().Get<SpriteView>();
  GameController* controller = GameController::Instance.Get();
  if (!renderer_ || !controller) return;
  const auto& sprites = controller->ImgsGift;
  const bool known = type >= 0 && static_cast<std::size_t>(type) < sprites.size();
  renderer_->sprite = known ? sprites[static_cast<std::size_t>(type)] : nullptr;
}

void Gift::UnActive() {
  GetObject().Deactivate();
}

// Each bound is the running sum of the weights 70, 105, 119, 49, 119, 119 and 119 out of 700. A
// draw of 300 falls in 294..342 and gives type 3, a 7% chance.
int Gift::TypeOfDraw(int r) {
  if (r < 70) return 0;
  if (r < 175) return 1;
  if (r < 294) return 2;
  if (r < 343) return 3;
  if (r < 462) return 4;
  if (r <= 580) return 5;
  return 6;
}

void Gift::Blink() {
  // Timers fire on an inactive object too: a taken power-up has nothing to blink.
  if (!GetObject().IsActiveInTree()) {
    Cancel("Blink");
    return;
  }
  if (renderer_) ShowPicture(renderer_->color.a == 0);
}

void Gift::ShowPicture(bool shown) {
  if (!renderer_) renderer_ = GetObject().Get<SpriteView>();
  if (renderer_) renderer_->color.a = shown ? 1.0f : 0.0f;
}

}  // namespace bf
