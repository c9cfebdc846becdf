#pragma once
// Named timers: a component's action after a delay, once or repeating, on game time.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"

namespace bf {

class Component;
class Object;

class TimerScheduler {
 public:
  // Every tank's fire and every effect's end are timers: a battle's worth of room at once.
  TimerScheduler() { timers_.reserve(kUsualTimers); }
  void Schedule(Component& owner, std::string_view name, double due, float interval, bool repeat,
                std::function<void()> action);
  void Cancel(const Component& owner, std::string_view name);
  void CancelAll(const Component& owner);
  bool IsScheduled(const Component& owner, std::string_view name) const;
  /// Fires every timer due at `now`, earliest first. Timers of destroyed objects are dropped.
  void RunDue(double now);
  std::size_t Count() const { return timers_.size(); }

 private:
  struct Timer {
    Handle<Object> object;
    const Component* owner;
    std::string name;
    double due;
    float interval;
    bool repeat;
    bool cancelled;
    long order;
    std::function<void()> action;
  };
  static constexpr std::size_t kUsualTimers = 256;
  std::vector<Timer> timers_;
  long nextOrder_ = 0;
};

}  // namespace bf
