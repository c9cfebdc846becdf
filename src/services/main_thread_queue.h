#pragma once
// Work handed from a worker thread to the main thread, run when the main thread drains it.

#include <functional>
#include <mutex>
#include <vector>

namespace bf {

class MainThreadQueue {
 public:
  /// Any thread.
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }
  /// Main thread: runs what was posted before this call, in order. Work posted while it runs
  /// waits for the next drain.
  void Drain() {
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return;
      running_.swap(pending_);
    }
    for (auto& work : running_) work();
    running_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
};

}  // namespace bf
