/*
 * Runs a queue of start-up steps in the order they were added, resuming at the first unfinished
 * one. Both run calls share one loop and differ only in whether it has a deadline. A failure is
 * remembered, so later calls return kFailed without running anything.
 */
#include "app/start_steps.h"

#include <utility>

namespace bf {

void StartSteps::Add(const char* name, std::function<bool()> step) {
  steps_.push_back(
      {[step = std::move(step)] { return step() ? Result::kDone : Result::kFailed; }, name, true});
}

void StartSteps::AddSliced(const char* name, std::function<Result()> step) {
  steps_.push_back({std::move(step), name, false});
}

StartSteps::Result StartSteps::RunSlice() {
  return Run(now() + kSlice);
}

StartSteps::Result StartSteps::RunAll() {
  return Run(std::nullopt);
}

bool StartSteps::SliceSpent() const {
  return deadline_ && now() >= *deadline_;
}

StartSteps::Result StartSteps::Run(std::optional<Clock::time_point> deadline) {
  deadline_ = deadline;
  bool worked = false;
  while (!failed_ && done_ < steps_.size()) {
    const Step& step = steps_[done_];
    // Put off only when this call has already run something, so a whole step at the head of a
    // slice still gets its turn.
    if (deadline_ && worked && step.whole) break;
    worked = true;
    const Clock::time_point began = onStepRan ? now() : Clock::time_point{};
    const Result result = step.run();
    if (onStepRan) onStepRan(step.name, began, now());
    if (result == Result::kFailed) failed_ = true;
    if (result == Result::kDone) ++done_;
    // A step that stopped early waits for the next slice; with no slice it goes on at once.
    if (deadline_ && (result == Result::kMore || SliceSpent())) break;
  }
  deadline_.reset();
  if (failed_) return Result::kFailed;
  return Finished() ? Result::kDone : Result::kMore;
}

}  // namespace bf
