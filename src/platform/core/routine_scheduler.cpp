/*
 * Keeps started routines in one list and resumes each when its wait is over. Start runs a routine
 * at once to its first wait; afterwards the frame pass and the physics pass each pick the waits of
 * their own kind. Resume settles the new wait against the clock and retires routines that ended or
 * were stopped. Retired entries keep their slot until the pass ends, so indices stay valid while
 * routines run.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/object.h"

namespace bf {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

void RoutineScheduler::Start(Object& owner, Routine routine) {
  Routine::HandleType h = routine.Release();
  if (!h) return;
  if (!owner.IsActiveInTree()) {  // an inactive object cannot own a routine
    h.destroy();
    return;
  }
  entries_.push_back(Entry{Handle<Object>(&owner), &owner, h, false});
  // Counted before the first run, because a routine that ends without waiting is already uncounted
  // by Finish inside Resume.
  ++owner.routineCount_;
  Resume(entries_.size() - 1);
}

void RoutineScheduler::StopAll(Object* owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.ownerRaw != owner) continue;
    if (e.handle == running_) {
      runningStopped_ = true;  // destroyed once it reaches its next wait
    } else {
      Finish(i);
    }
  }
}

bool RoutineScheduler::IsDue(const RoutineWait& wait) const {
  switch (wait.kind) {
    case RoutineWait::Kind::Seconds:
      // The small slack absorbs rounding in summed frame times: a wait until 10.5 is over at
      // 10.4999999995.
      return clock_.Time() + 1e-9 >= wait.until;
    case RoutineWait::Kind::UnscaledSeconds:
      return clock_.UnscaledTime() + 1e-9 >= wait.until;
    case RoutineWait::Kind::Until:
      return !wait.condition || wait.condition();
    case RoutineWait::Kind::NextFrame:
      // Strictly greater: a wait asked on frame 7 is not over before frame 8.
      return clock_.FrameCount() > wait.frame;
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::PhysicsStep:
      return clock_.PhysicsStepCount() > wait.step;
  }
  return false;
}

void RoutineScheduler::Settle(RoutineWait& wait) const {
  switch (wait.kind) {
    case RoutineWait::Kind::Seconds:
      wait.until = clock_.Time() + wait.delay;
      break;
    case RoutineWait::Kind::UnscaledSeconds:
      wait.until = clock_.UnscaledTime() + wait.delay;
      break;
    case RoutineWait::Kind::PhysicsStep:
      wait.step = clock_.PhysicsStepCount();
      break;
    case RoutineWait::Kind::NextFrame:
      wait.frame = clock_.FrameCount();
      break;
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Until:
      break;
  }
}

void RoutineScheduler::Resume(std::size_t index) {
  Routine::HandleType h = entries_[index].handle;
  // A routine may start another while it runs, so the outer one's state is saved here and restored
  // after the nested run.
  Routine::HandleType outer = running_;
  const bool outerStopped = runningStopped_;
  running_ = h;
  runningStopped_ = false;
  // Clears the old wait; a routine that suspends without setting a new one has kind None and is
  // due in the next frame pass.
  h.promise().wait = RoutineWait{};
  h.resume();
  if (!h.done()) Settle(h.promise().wait);
  const bool stopped = runningStopped_;
  running_ = outer;
  runningStopped_ = outerStopped;
  // The entry may have moved if the routine started others; find it again.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].handle == h && !entries_[i].stopped) {
      // A routine that threw also counts as done, as its exception handler returns and the
      // coroutine reaches its final suspend.
      if (stopped || h.done() || !entries_[i].owner) Finish(i);
      break;
    }
  }
}

void RoutineScheduler::Finish(std::size_t index) {
  Entry& e = entries_[index];
  if (e.stopped) return;
  e.stopped = true;
  // The owner may be gone already; then there is no count left to lower.
  if (Object* o = e.owner.Get()) --o->routineCount_;
  e.handle.destroy();
  e.handle = {};
}

void RoutineScheduler::Compact() {
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.stopped; }),
      entries_.end());
}

void RoutineScheduler::ResumeDue(bool physicsPhase) {
  // Routines started by those resumed here wait for the next pass.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.handle == running_) continue;
    if (!e.owner) {
      Finish(i);
      continue;
    }
    const RoutineWait& wait = e.handle.promise().wait;
    if ((wait.kind == RoutineWait::Kind::PhysicsStep) == physicsPhase && IsDue(wait)) Resume(i);
  }
  Compact();
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace bf
