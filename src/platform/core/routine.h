#pragma once
// Routines: C++20 coroutines that wait on game time, unscaled time, physics steps, conditions
// or frames. An object owns each routine; it stops for good when that object goes inactive.
//
//   Routine Blink(Component& self) {
//     co_await WaitSeconds(0.5f);
//     ...
//   }
//   StartRoutine(Blink(*this));

#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>

namespace bf {

/// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, Seconds, UnscaledSeconds, PhysicsStep, Until, NextFrame };
  Kind kind = Kind::None;
  // The scheduler reads its clock the moment the routine suspends, which is the moment it
  // asked: a routine needs no way to the clock of its own.
  double delay = 0;  // Seconds / UnscaledSeconds: as asked
  double until = 0;  // Seconds / UnscaledSeconds: the clock value to reach
  long frame = 0;    // NextFrame: the frame it was asked on
  long step = 0;     // PhysicsStep: the physics step running or last run when asked
  std::function<bool()> condition;
};

/// The coroutine type. Move-only; hand it to Component::StartRoutine.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from a free list, so a warm game starts routines without the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(HandleType h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Gives up ownership of the coroutine frame (to the scheduler).
  HandleType Release() { return std::exchange(handle_, {}); }

 private:
  HandleType handle_;
};

namespace detail {
/// Awaitable that records the wait in the promise and suspends.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (frozen while the time scale is 0).
detail::WaitAwaiter WaitSeconds(float seconds);
/// Waits `seconds` of real time, whatever the time scale.
detail::WaitAwaiter WaitUnscaledSeconds(float seconds);
/// Resumes after the next physics step has run with its contact handlers. Asked for inside a
/// step (from a contact handler, say), that is the following step, not the one running.
detail::WaitAwaiter WaitPhysicsStep();
/// Resumes on the first frame on which `condition` holds (checked once per frame).
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
/// Resumes on the next frame.
detail::WaitAwaiter NextFrame();

}  // namespace bf
