/*
 * Restarts the pop on each activation, killing an unfinished tween before shrinking to zero.
 */
#include "ui/show_button_effect.h"

#include "platform/engine.h"

namespace bf {

void ShowButtonEffect::OnActivate() {
  Object& o = GetObject();
  GetTweens().Kill(o);
  o.SetLocalScale({0, 0, 0});
  GetTweens().Scale(o, 1, kDuration).WithEase(Ease::OutBack, kOvershoot).SetUnscaled();
}

}  // namespace bf
