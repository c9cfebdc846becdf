#pragma once
// Runs routines: resumes each when its wait is over, stops those of inactive owners.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace bf {

class Clock;
class Object;

class RoutineScheduler {
 public:
  // Shells, flashes and tanks each run a routine or two: a battle's worth of room at once.
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) { entries_.reserve(kUsual); }
  ~RoutineScheduler();

  /// Runs the routine to its first wait; it belongs to `owner` from then on.
  void Start(Object& owner, Routine routine);
  /// Stops every routine of `owner` for good (a running one ends at its next wait).
  void StopAll(Object* owner);
  /// Resumes the routines waiting for a physics step.
  void ResumeAfterPhysicsStep() { ResumeDue(true); }
  /// Resumes routines waiting on seconds, a condition or the next frame.
  void ResumeFrame() { ResumeDue(false); }
  std::size_t Count() const;

 private:
  struct Entry {
    Handle<Object> owner;
    Object* ownerRaw;
    Routine::HandleType handle;
    bool stopped;
  };
  bool IsDue(const RoutineWait& wait) const;
  void Settle(RoutineWait& wait) const;
  void ResumeDue(bool physicsPhase);
  void Resume(std::size_t index);
  void Finish(std::size_t index);
  void Compact();

  static constexpr std::size_t kUsual = 256;
  const Clock& clock_;
  std::vector<Entry> entries_;
  Routine::HandleType running_;
  bool runningStopped_ = false;
};

}  // namespace bf
