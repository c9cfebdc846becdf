#pragma once
// Plays sprite animations by state name on the SpriteView of the same object.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

class SpriteView;

/// Frames advance on game time. An animation with an end event calls onEnd once after its
/// last frame (effects use it to return themselves to their pool).
class SpriteAnimator : public Component {
 public:
  SpriteAnimator() = default;
  explicit SpriteAnimator(std::string initialState) : state_(std::move(initialState)) {}

  /// Plays the state from its first frame; an unknown name logs once and keeps the sprite.
  void Play(std::string_view state);
  const std::string& State() const { return state_; }
  const SpriteAnimation* Animation() const { return animation_; }
  int FrameIndex() const { return frame_; }
  /// Called at the end of an animation that has an end event.
  std::function<void()> onEnd;

  void OnActivate() override;
  void OnUpdate() override;

 private:
  void Show();
  std::string state_;
  const SpriteAnimation* animation_ = nullptr;
  int frame_ = 0;
  float elapsed_ = 0;
  bool ended_ = false;
};

}  // namespace bf
