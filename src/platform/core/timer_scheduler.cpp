/*
 * Keeps named timers in one flat list and fires the due ones by due time, then by order of
 * scheduling. Schedule appends and the cancel methods only mark; RunDue erases marked timers and
 * those whose object is gone once its loop ends.
 */
#include "platform/core/timer_scheduler.h"

#include <algorithm>

#include "platform/core/component.h"

namespace bf {

void TimerScheduler::Schedule(Component& owner, std::string_view name, double due, float interval,
                              bool repeat, std::function<void()> action) {
  // A name already in use is not replaced: both timers run, and Cancel marks both.
  timers_.push_back(Timer{Handle<Object>(&owner.GetObject()), &owner, std::string(name), due,
                          interval, repeat, false, nextOrder_++, std::move(action)});
}

void TimerScheduler::Cancel(const Component& owner, std::string_view name) {
  for (Timer& t : timers_) {
    if (t.owner == &owner && t.name == name) t.cancelled = true;
  }
}

void TimerScheduler::CancelAll(const Component& owner) {
  for (Timer& t : timers_) {
    if (t.owner == &owner) t.cancelled = true;
  }
}

bool TimerScheduler::IsScheduled(const Component& owner, std::string_view name) const {
  for (const Timer& t : timers_) {
    if (t.owner == &owner && t.name == name && !t.cancelled && t.object) return true;
  }
  return false;
}

void TimerScheduler::RunDue(double now) {
  // Fire in due order; an action may schedule or cancel timers, so look up again each time.
  for (;;) {
    Timer* next = nullptr;
    for (Timer& t : timers_) {
      if (t.cancelled || t.due > now + 1e-9 || !t.object) continue;
      if (!next || t.due < next->due || (t.due == next->due && t.order < next->order)) next = &t;
    }
    if (!next) break;
    std::function<void()> action;
    // Stepping by the interval catches up after a slow frame: due 1.0, interval 0.5 and now 2.1
    // fire three times and leave due at 2.5. A repeat with interval 0 runs once, or this loop
    // would never end.
    if (next->repeat && next->interval > 0) {
      next->due += next->interval;
      action = next->action;  // the timer stays; run a copy
    } else {
      next->cancelled = true;
      action = std::move(next->action);
    }
    // `next` must not be used from here on: the action may schedule a timer, and growing the
    // vector moves its elements.
    action();
  }
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [](const Timer& t) { return t.cancelled || !t.object; }),
                timers_.end());
}

}  // namespace bf
