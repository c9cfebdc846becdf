#pragma once
// The game's start after the command line, in steps. A browser runs a slice of it each frame
// and gets control back in between (its loading bar moves, taps are taken), so no task holds
// the page up for long; a desktop runs it all in a row.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace bf {

class StartSteps {
 public:
  /// What a step says after a call: all done, more to do on a later call, or failed (it has
  /// logged why).
  enum class Result { kDone, kMore, kFailed };
  using Clock = std::chrono::steady_clock;

  /// A slice's time. A browser counts a task over 50 ms as long, and a phone can be four
  /// times slower than the machine a step was measured on.
  static constexpr std::chrono::milliseconds kSlice{8};

  /// A step that runs whole in one call; false when it failed. The name is for timings.
  void Add(const char* name, std::function<bool()> step);
  /// A step that works in pieces, asking SliceSpent() between them, and says kMore when it
  /// stopped before its end.
  void AddSliced(const char* name, std::function<Result()> step);

  /// One slice: steps from the next one on until the slice is spent. A whole step cannot be
  /// cut, so it only begins a slice: run after other work, the two would make one long task.
  /// kDone once every step is; a failure ends the start.
  Result RunSlice();
  /// Every step to its end, with no slice limit.
  Result RunAll();
  /// True once the running slice has had its time; never while RunAll runs.
  bool SliceSpent() const;

  std::size_t Done() const { return done_; }
  std::size_t Count() const { return steps_.size(); }
  bool Finished() const { return done_ == steps_.size(); }

  /// The clock slices are timed on (tests set their own).
  std::function<Clock::time_point()> now = [] { return Clock::now(); };
  /// Told after each call of a step, with the step's name and when the call began and ended:
  /// a browser shows them in its performance timeline.
  std::function<void(const char* name, Clock::time_point began, Clock::time_point ended)> onStepRan;

 private:
  Result Run(std::optional<Clock::time_point> deadline);

  struct Step {
    std::function<Result()> run;
    const char* name;
    bool whole;
  };
  std::vector<Step> steps_;
  std::size_t done_ = 0;
  bool failed_ = false;
  std::optional<Clock::time_point> deadline_;
};

}  // namespace bf
