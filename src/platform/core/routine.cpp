#include "platform/core/routine.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/log.h"

namespace bf {
namespace {

// Size classes of 64 bytes; frames above the largest class go to the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;

// Room for the frames of a battle's routines from the start, so giving one back never grows a
// list mid-battle; and frames of the small classes (a tank's step, a shell's hit, a flash) made
// at the first routine, so a battle's busiest moment finds them ready. About 120 KiB.
constexpr std::size_t kUsualFrames = 64;
constexpr std::size_t kReadyClasses = 16, kReadyFrames = 16;

struct FreeLists {
  FreeLists() {
    for (std::size_t cls = 0; cls < kClasses; ++cls) {
      lists[cls].reserve(kUsualFrames);
      if (cls == 0 || cls >= kReadyClasses) continue;
      for (std::size_t n = 0; n < kReadyFrames; ++n) {
        lists[cls].push_back(::operator new(cls* kClassBytes));
      }
    }
  }
  std::vector<void*> lists[kClasses];
  ~FreeLists() {
    for (auto& list : lists) {
      for (void* p : list) ::operator delete(p);
    }
  }
};

std::vector<void*>& FreeList(std::size_t cls) {
  static FreeLists freeLists;
  return freeLists.lists[cls];
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
  if (cls >= kClasses) return ::operator new(size);
  auto& list = FreeList(cls);
  if (!list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  return ::operator new(cls* kClassBytes);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
  const std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
  if (cls >= kClasses) {
    ::operator delete(p);
    return;
  }
  FreeList(cls).push_back(p);
}

void Routine::promise_type::unhandled_exception() {
  LogError("routine", "a routine threw an exception; it is stopped");
}

detail::WaitAwaiter WaitSeconds(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.delay = seconds;
  return {std::move(w)};
}

detail::WaitAwaiter WaitUnscaledSeconds(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::UnscaledSeconds;
  w.delay = seconds;
  return {std::move(w)};
}

detail::WaitAwaiter WaitPhysicsStep() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::PhysicsStep;
  return {std::move(w)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.condition = std::move(condition);
  return {std::move(w)};
}

detail::WaitAwaiter NextFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  return {std::move(w)};
}

}  // namespace bf
