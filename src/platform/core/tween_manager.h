#pragma once
// Makes and runs tweens: move, move along one axis, scale, a rectangle's offset, calls after a
// delay.

#include <deque>
#include <functional>
#include <vector>

#include "platform/core/tween.h"

namespace bf {

class Clock;
class Object;

/// Tweens start on the frame after they are made and run even on inactive objects; a tween
/// whose target is destroyed ends without completing. They advance in the order they were
/// made, whichever slots they reuse.
class TweenManager {
 public:
  explicit TweenManager(const Clock& clock);

  /// World position to `target` (z included).
  Tween& Move(Object& object, Vec3 target, float duration);
  /// World x only.
  Tween& MoveX(Object& object, float x, float duration);
  /// World y only.
  Tween& MoveY(Object& object, float y, float duration);
  /// Local scale to `target`.
  Tween& Scale(Object& object, Vec3 target, float duration);
  /// Uniform local scale.
  Tween& Scale(Object& object, float target, float duration) {
    return Scale(object, Vec3{target, target, target}, duration);
  }
  /// The offset of the object's placement (a UI rectangle).
  Tween& MoveOffset(Object& object, Vec2 target, float duration);
  /// Calls `action` after `delay` seconds (real seconds when unscaled).
  Tween& CallAfter(float delay, InlineAction action, bool unscaled = false);

  /// Ends every tween of `object` without completing it.
  int Kill(const Object& object);
  int Pause(const Object& object);
  int Resume(const Object& object);
  /// Ends a delayed call or any tween made by this manager, by identity.
  void Kill(Tween& tween) { tween.alive_ = false; }
  /// Tweens still running.
  int ActiveCount() const;

  /// Advances every tween by this frame's time.
  void Update();

 private:
  Tween& Make(Tween::Kind kind, Object* object, float duration);
  void Apply(Tween& t, float eased);
  Vec3 Read(const Tween& t, Object& o) const;

  static constexpr std::size_t kUsualTweens = 256;
  const Clock& clock_;
  std::deque<Tween> tweens_;  // deque: references stay valid as tweens are added
  std::vector<std::size_t> free_;
  // The slots in the order their tweens were made; an entry whose serial no longer matches
  // its slot's is stale (the slot was handed to a newer tween).
  struct Made {
    std::size_t slot;
    std::uint64_t serial;
  };
  std::vector<Made> order_;
  std::uint64_t serial_ = 0;
};

}  // namespace bf
