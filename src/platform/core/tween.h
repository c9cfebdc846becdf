#pragma once
// One tween: a value of an object animated from its value at start to a target.

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/inline_action.h"
#include "platform/core/math.h"

namespace bf {

class Object;

enum class Ease { Linear, OutBack, InBack };

/// The overshoot of OutBack and InBack when none is given.
constexpr float kDefaultOvershoot = 1.70158f;

/// Eased progress for t in [0, 1].
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

/// Returned by TweenManager; configure it right after creation (the settings are read when
/// the tween starts, after its delay). Do not keep the reference past the frame.
class Tween {
 public:
  enum class Kind { Move, MoveX, MoveY, Scale, Offset, Call };

  Tween& SetDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  Tween& WithEase(Ease ease, float overshoot = kDefaultOvershoot) {
    ease_ = ease;
    overshoot_ = overshoot;
    return *this;
  }
  /// Runs once when the tween completes; not when it is killed.
  Tween& WhenDone(InlineAction action) {
    onComplete_ = std::move(action);
    return *this;
  }
  /// Counts real time, so it runs while the game is paused.
  Tween& SetUnscaled(bool unscaled = true) {
    unscaled_ = unscaled;
    return *this;
  }

 private:
  friend class TweenManager;
  Kind kind_ = Kind::Move;
  Handle<Object> target_;
  bool hasTarget_ = false;
  Vec3 from_, to_;
  float duration_ = 0, delay_ = 0;
  double elapsed_ = 0;
  Ease ease_ = Ease::Linear;
  float overshoot_ = kDefaultOvershoot;
  bool unscaled_ = false;
  bool started_ = false;
  bool paused_ = false;
  bool alive_ = false;
  bool recycled_ = false;
  long createdFrame_ = 0;
  std::uint64_t serial_ = 0;  // which tween of the manager's life this slot now holds
  InlineAction onComplete_;
};

}  // namespace bf
