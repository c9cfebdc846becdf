/*
 * Changes `shown_` at once and leaves the scale to tweens, so touches start or stop before the
 * picture catches up.
 */
#include "platform/ui/touch_control.h"

#include "platform/core/scene.h"
#include "platform/core/tween_manager.h"

namespace bf {

void TouchControl::Show() {
  Object& o = GetObject();
  TweenManager& tweens = o.GetScene().GetTweens();
  // Ends a shrink still running, which would otherwise pull the scale back to 0 and deactivate the
  // control.
  tweens.Kill(o);
  shown_ = true;
  if (!o.IsActive()) {
    o.SetLocalScale({0, 0, 1});
    o.Activate();
  }
  tweens.Scale(o, Vec3{1, 1, 1}, showDuration).WithEase(Ease::OutBack).SetUnscaled();
}

void TouchControl::Hide() {
  Object& o = GetObject();
  TweenManager& tweens = o.GetScene().GetTweens();
  tweens.Kill(o);
  shown_ = false;
  // Fingers are let go now, not when the shrink ends.
  Release();
  if (!o.IsActive()) {
    o.SetLocalScale({0, 0, 1});
    return;
  }
  tweens.Scale(o, Vec3{0, 0, 1}, hideDuration)
      .WithEase(Ease::InBack)
      .SetUnscaled()
      .WhenDone([this] { GetObject().Deactivate(); });
}

void TouchControl::SetShownImmediate(bool shown) {
  Object& o = GetObject();
  o.GetScene().GetTweens().Kill(o);
  shown_ = shown;
  if (!shown) Release();
  o.SetLocalScale(shown ? Vec3{1, 1, 1} : Vec3{0, 0, 1});
  o.SetActivated(shown);
}

}  // namespace bf
