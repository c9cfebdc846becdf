/*
 * Passes a component's requests on to its object's scene: enabling, named timers and routines.
 * Timers are handed over with the component itself, routines with its object. The scene is reached
 * through object_, which is null until the component joins an object, so a constructor can't make
 * these calls.
 */
#include "platform/core/component.h"

#include "platform/core/clock.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/timer_scheduler.h"

namespace bf {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the scene is told, so whatever it runs in response already sees the new value.
  enabled_ = enabled;
  Scene& scene = object_->GetScene();
  if (enabled) {
    if (object_->IsActiveInTree()) scene.ActivateComponent(this);
  } else {
    scene.DeactivateComponent(this);
  }
}

void Component::Schedule(std::string_view name, float delay, std::function<void()> action) {
  Scene& scene = object_->GetScene();
  // The scheduler takes an absolute time: at clock time 10, a delay of 0.5 is passed as 10.5.
  scene.GetTimers().Schedule(*this, name, scene.GetClock().Time() + delay, 0, false,
                             std::move(action));
}

void Component::ScheduleRepeating(std::string_view name, float delay, float interval,
                                  std::function<void()> action) {
  Scene& scene = object_->GetScene();
  scene.GetTimers().Schedule(*this, name, scene.GetClock().Time() + delay, interval, true,
                             std::move(action));
}

void Component::Cancel(std::string_view name) {
  object_->GetScene().GetTimers().Cancel(*this, name);
}

void Component::CancelAllTimers() {
  object_->GetScene().GetTimers().CancelAll(*this);
}

bool Component::IsScheduled(std::string_view name) const {
  return object_->GetScene().GetTimers().IsScheduled(*this, name);
}

void Component::StartRoutine(Routine routine) {
  object_->GetScene().GetRoutines().Start(*object_, std::move(routine));
}

void Component::StopAllRoutines() {
  // Passes the object, so routines started by sibling components stop too.
  object_->GetScene().GetRoutines().StopAll(object_);
}

}  // namespace bf
