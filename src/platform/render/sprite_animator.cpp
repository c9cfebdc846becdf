/*
 * Steps a named atlas animation forward on game time and writes the current frame into the
 * SpriteView of the same object. Play looks the state up in the scene's SpriteAtlas service and
 * rewinds, OnUpdate turns elapsed time into frame steps, and both publish the result through Show.
 * After a failed lookup animation_ is null, so updates do nothing and the view keeps its sprite.
 */
#include "platform/render/sprite_animator.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_view.h"

namespace bf {

void SpriteAnimator::Play(std::string_view state) {
  const SpriteAtlas* atlas = GetObject().GetScene().Service<SpriteAtlas>();
  const SpriteAnimation* animation = atlas ? atlas->FindAnimation(state) : nullptr;
  if (!animation || animation->frames.empty()) {
    if (state != state_ || animation_) {
      LogWarning("animator", GetObject().Name() + ": no animation state \"" + std::string(state) +
                                 "\" in the atlas");
    }
    state_ = state;
    animation_ = nullptr;
    return;
  }
  state_ = state;
  animation_ = animation;
  frame_ = 0;
  elapsed_ = 0;
  ended_ = false;
  Show();
}

void SpriteAnimator::OnActivate() {
  // A pooled effect starts its animation again each time it is handed out.
  if (!state_.empty()) Play(state_);
}

void SpriteAnimator::OnUpdate() {
  if (!animation_ || ended_) return;
  elapsed_ += GetObject().GetScene().GetClock().DeltaTime();
  const float step = animation_->frameTime > 0 ? animation_->frameTime : 0.1f;
  // One long tick can pass several frames: with a step of 0.1 and nothing left over, a delta of
  // 0.25 moves two frames on and keeps 0.05 for the next update.
  while (elapsed_ >= step && !ended_) {
    elapsed_ -= step;
    if (frame_ + 1 < static_cast<int>(animation_->frames.size())) {
      ++frame_;
    } else if (animation_->loop) {
      frame_ = 0;
    } else {
      ended_ = true;
      if (animation_->endEvent && onEnd) {
        onEnd();
        return;  // onEnd may have despawned us
      }
    }
  }
  Show();
}

void SpriteAnimator::Show() {
  if (!animation_) return;
  if (auto* r = GetObject().Get<SpriteView>()) r->sprite = animation_->frames[frame_];
}

}  // namespace bf
