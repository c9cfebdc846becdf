#include "platform/core/component.h"

#include "platform/engine.h"

namespace bf {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene& scene = object_->GetScene();
  if (enabled) {
    if (object_->IsActiveInTree()) scene.ActivateComponent(this);
  } else {
    scene.DeactivateComponent(this);
  }
}

void Component::Schedule(std::string_view name, float delay, std::function<void()> action) {
  Engine& e = Engine::Get();
  e.timers.Schedule(*this, name, e.clock.Time() + delay, 0, false, std::move(action));
}

void Component::ScheduleRepeating(std::string_view name, float delay, float interval,
                                  std::function<void()> action) {
  Engine& e = Engine::Get();
  e.timers.Schedule(*this, name, e.clock.Time() + delay, interval, true, std::move(action));
}

void Component::Cancel(std::string_view name) {
  Engine::Get().timers.Cancel(*this, name);
}

void Component::CancelAllTimers() {
  Engine::Get().timers.CancelAll(*this);
}

bool Component::IsScheduled(std::string_view name) const {
  return Engine::Get().timers.IsScheduled(*this, name);
}

void Component::StartRoutine(Routine routine) {
  Engine::Get().routines.Start(*object_, std::move(routine));
}

void Component::StopAllRoutines() {
  Engine::Get().routines.StopAll(object_);
}

}  // namespace bf
