/*
 * Animates object values and runs delayed calls from a pool of reusable tween slots. The public
 * makers go through Make, which takes a slot, stamps it with a new serial and appends both to
 * order_. Update walks order_, reads the start value once the delay is over, applies the eased
 * value and runs the completion action. Killing only clears alive_; a later Update hands the slot
 * back to free_. Serials tell a slot's present tween from earlier ones, so old entries in order_
 * are harmless.
 */
#include "platform/core/tween_manager.h"

#include <cmath>

#include "platform/core/anchored_placement.h"
#include "platform/core/clock.h"
#include "platform/core/object.h"

namespace bf {

float Evaluate(Ease ease, float t, float s) {
  switch (ease) {
    case Ease::Linear:
      return t;
    // Starts at 0 and ends at 1 but passes the target on the way: with s = 1.70158, t = 0.5 gives
    // u = -0.5 and a result of about 1.088.
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InBack:
      // The mirror of OutBack: it first backs away from the target, giving about -0.088 at t = 0.5
      // with the default overshoot.
      return t * t * ((s + 1) * t - s);
  }
  return t;
}

TweenManager::TweenManager(const Clock& clock) : clock_(clock) {
  // Slots for a battle's tanks, doors and labels, made now and handed out lowest first, so a
  // new tween mid-battle reuses one instead of growing the deque.
  tweens_.resize(kUsualTweens);
  free_.reserve(2 * kUsualTweens);
  order_.reserve(2 * kUsualTweens);
  // Counts down so that slot 0 ends up at the back of free_, where Make takes from.
  for (std::size_t i = kUsualTweens; i-- > 0;) {
    tweens_[i].recycled_ = true;
    free_.push_back(i);
  }
}

Tween& TweenManager::Make(Tween::Kind kind, Object* object, float duration) {
  std::size_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = tweens_.size();
    tweens_.emplace_back();
  }
  Tween& t = tweens_[index];
  // Wipes what the slot's last tween left behind, such as its delay, pause and completion action.
  t = Tween{};
  t.kind_ = kind;
  t.target_ = Handle<Object>(object);
  t.hasTarget_ = object != nullptr;
  t.duration_ = duration;
  t.alive_ = true;
  t.createdFrame_ = clock_.FrameCount();
  // Counts from 1, so it never equals the 0 of an unused slot, and any older entry for this slot
  // in order_ stops matching.
  t.serial_ = ++serial_;
  order_.push_back({index, t.serial_});
  return t;
}

Tween& TweenManager::Move(Object& object, Vec3 target, float duration) {
  Tween& t = Make(Tween::Kind::Move, &object, duration);
  t.to_ = target;
  return t;
}

Tween& TweenManager::MoveX(Object& object, float x, float duration) {
  Tween& t = Make(Tween::Kind::MoveX, &object, duration);
  t.to_ = {x, 0, 0};
  return t;
}

Tween& TweenManager::MoveY(Object& object, float y, float duration) {
  Tween& t = Make(Tween::Kind::MoveY, &object, duration);
  t.to_ = {0, y, 0};
  return t;
}

Tween& TweenManager::Scale(Object& object, Vec3 target, float duration) {
  Tween& t = Make(Tween::Kind::Scale, &object, duration);
  t.to_ = target;
  return t;
}

Tween& TweenManager::MoveOffset(Object& object, Vec2 target, float duration) {
  Tween& t = Make(Tween::Kind::Offset, &object, duration);
  t.to_ = {target.x, target.y, 0};
  return t;
}

Tween& TweenManager::CallAfter(float delay, InlineAction action, bool unscaled) {
  // With duration 0 the tween is done as soon as its delay has passed, and its completion action
  // is the call itself.
  Tween& t = Make(Tween::Kind::Call, nullptr, 0);
  t.delay_ = delay;
  t.unscaled_ = unscaled;
  t.onComplete_ = std::move(action);
  return t;
}

int TweenManager::Kill(const Object& object) {
  int n = 0;
  for (Tween& t : tweens_) {
    if (t.alive_ && t.hasTarget_ && t.target_.Is(&object)) {
      // The slot is not freed here: Update does that, so a slot killed from inside a completion
      // action is not handed out twice.
      t.alive_ = false;
      ++n;
    }
  }
  return n;
}

int TweenManager::Pause(const Object& object) {
  int n = 0;
  for (Tween& t : tweens_) {
    if (t.alive_ && t.hasTarget_ && t.target_.Is(&object)) {
      // A paused tween gathers no elapsed time, delay included, so Resume carries on from the same
      // point.
      t.paused_ = true;
      ++n;
    }
  }
  return n;
}

int TweenManager::Resume(const Object& object) {
  int n = 0;
  for (Tween& t : tweens_) {
    if (t.alive_ && t.hasTarget_ && t.target_.Is(&object)) {
      t.paused_ = false;
      ++n;
    }
  }
  return n;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (const Tween& t : tweens_) n += t.alive_ ? 1 : 0;
  return n;
}

Vec3 TweenManager::Read(const Tween& t, Object& o) const {
  switch (t.kind_) {
    case Tween::Kind::Move:
    case Tween::Kind::MoveX:
    case Tween::Kind::MoveY:
      return o.Position();
    case Tween::Kind::Scale:
      return o.LocalScale();
    case Tween::Kind::Offset: {
      const AnchoredPlacement* rect = o.Get<AnchoredPlacement>();
      // Without a placement there is nothing to read or write, yet the tween still runs its time
      // and completes.
      return rect ? Vec3{rect->offset} : Vec3{};
    }
    case Tween::Kind::Call:
      return {};
  }
  return {};
}

void TweenManager::Apply(Tween& t, float k) {
  Object* o = t.target_.Get();
  if (!o) return;
  // k leaves the range 0 to 1 under the back eases, so v can lie outside the span between from_
  // and to_.
  const Vec3 v = t.from_ + (t.to_ - t.from_) * k;
  switch (t.kind_) {
    case Tween::Kind::Move:
      o->SetPosition(v);
      break;
    case Tween::Kind::MoveX: {
      // Takes the live position and replaces x alone, so a MoveX and a MoveY can run on the same
      // object together.
      Vec3 p = o->Position();
      p.x = v.x;
      o->SetPosition(p);
      break;
    }
    case Tween::Kind::MoveY: {
      Vec3 p = o->Position();
      p.y = t.from_.y + (t.to_.y - t.from_.y) * k;
      o->SetPosition(p);
      break;
    }
    case Tween::Kind::Scale:
      o->SetLocalScale(v);
      break;
    case Tween::Kind::Offset:
      if (AnchoredPlacement* rect = o->Get<AnchoredPlacement>()) rect->offset = v.xy();
      break;
    case Tween::Kind::Call:
      break;
  }
}

void TweenManager::Update() {
  const long frame = clock_.FrameCount();
  // In the order made, not by slot: tweens ending on one frame run their actions alike however
  // the slots were used before (a battle replayed afresh against one played after others).
  // Index walk: completion actions may add tweens.
  for (std::size_t k = 0; k < order_.size(); ++k) {
    const Made made = order_[k];
    Tween& t = tweens_[made.slot];
    if (t.serial_ != made.serial) continue;
    if (!t.alive_) {
      if (!t.recycled_) {
        t.recycled_ = true;
        t.onComplete_ = nullptr;  // a killed tween lets go of what its completion holds
        free_.push_back(made.slot);
      }
      continue;
    }
    // The frame check also holds back tweens added by a completion action during this walk: they
    // join the end of order_ and are reached in this same loop.
    if (t.paused_ || t.createdFrame_ == frame) continue;
    // hasTarget_ separates a tween whose object is gone from a delayed call, which never had one.
    if (t.hasTarget_ && !t.target_) {
      t.alive_ = false;  // target destroyed; recycled on the next pass
      continue;
    }
    t.elapsed_ += t.unscaled_ ? clock_.UnscaledDeltaTime() : clock_.DeltaTime();
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    if (t.elapsed_ + 1e-6 < t.delay_) continue;
    if (!t.started_) {
      t.started_ = true;
      if (Object* o = t.target_.Get()) {
        // Read here rather than in Make, so movement during the delay counts towards the starting
        // value.
        t.from_ = Read(t, *o);
        if (t.kind_ == Tween::Kind::MoveX) t.to_ = {t.to_.x, t.from_.y, t.from_.z};
        if (t.kind_ == Tween::Kind::MoveY) t.to_ = {t.from_.x, t.to_.y, t.from_.z};
      }
    }
    // Time beyond the delay counts as progress: delay 0.1, duration 0.2 and elapsed 0.12 give run
    // 0.02 and progress 0.1.
    const double run = t.elapsed_ - t.delay_;
    // The duration test comes first and also keeps a zero duration out of the division below.
    const bool done = t.duration_ <= 0 || run + 1e-6 >= t.duration_;
    const float progress = done ? 1.0f : static_cast<float>(run / t.duration_);
    Apply(t, done ? 1.0f : Evaluate(t.ease_, progress, t.overshoot_));
    if (done) {
      t.alive_ = false;
      t.recycled_ = true;
      // Moved out before the slot is freed, because the action may make a tween that reuses this
      // slot and overwrites t.
      InlineAction action = std::move(t.onComplete_);
      free_.push_back(made.slot);
      if (action) action();
    }
  }
  // Entries of dead tweens not yet recycled stay, so that the next pass can still return their
  // slots.
  std::erase_if(order_, [this](const Made& made) {
    const Tween& t = tweens_[made.slot];
    return t.serial_ != made.serial || t.recycled_;
  });
}

}  // namespace bf
