#pragma once
// Sends analytics lines in batches to an address on a worker thread, backing off on failure.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/http_caller.h"

namespace bf {

/// Lines handed to Add wait in a queue until a batch with them was accepted (an HTTP 2xx); a
/// failed upload keeps them and waits longer before the next try (doubling up to a ceiling).
/// What is not sent when it stops is kept in "events.outbox.jsonl" in the folder and sent
/// first by the next run's uploader.
class AnalyticsUploader {
 public:
  struct Options {
    std::size_t batchLines = 50;
    double firstBackOffSeconds = 1;
    double maxBackOffSeconds = 300;
    /// Lines kept waiting at most; past it the oldest go (they stay in events.jsonl).
    std::size_t maxQueuedLines = 10000;
  };
  static constexpr const char* kOutboxFileName = "events.outbox.jsonl";

  AnalyticsUploader(const std::string& url, std::string folder);
  AnalyticsUploader(const std::string& url, std::string folder, Options options,
                    HttpLimits limits = {});
  /// Stops the worker at once (an upload in flight is cut) and keeps the unsent lines.
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  /// Main thread: queues one line.
  void Add(std::string line);
  /// Main thread: the next line about a failure not told yet (one per kind of failure a run);
  /// empty when there is none.
  std::string TakeFailureNote();
  /// Lines accepted by the server so far.
  std::size_t SentCount() const;
  /// The lines of an outbox text worth sending again, at most `maxLines`: empty lines, over-long
  /// ones and ones holding a NUL are skipped.
  static std::vector<std::string> OutboxLines(std::string_view text, std::size_t maxLines);
  std::size_t QueuedCount() const;
  int FailedAttempts() const;

 private:
  using Clock = std::chrono::steady_clock;
  void Run();
#ifdef __EMSCRIPTEN__
  void Pump();
  bool sending_ = false;
#endif
  /// Under the lock: the body of the next batch, whose lines stay queued until it is accepted.
  std::string TakeBatch();
  /// Under the lock: drops the accepted batch, or counts the failure and backs off.
  void Settle(const HttpAnswer& answer);
  void LoadOutbox();
  void SaveOutbox();

  std::string folder_;
  Options options_;
  HttpLimits limits_;
  std::optional<HttpAddress> address_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;
  std::size_t inFlight_ = 0;  // lines at the queue's front that the current upload carries
  std::size_t sent_ = 0;
  Clock::time_point nextTry_ = Clock::now();
  double backOff_ = 0;
  int failed_ = 0;
  std::deque<std::string> notes_;
  std::set<std::string> toldKinds_;
  bool stop_ = false;
  std::atomic<bool> workerDone_{false};
  HttpCaller caller_;
  std::thread worker_;
};

}  // namespace bf
