#pragma once
// The remote-configuration back end: one JSON object of key -> text, fetched over HTTP(S).

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/http_caller.h"
#include "services/main_thread_queue.h"
#include "services/remote_config.h"

namespace bf {

/// Fetches on its own worker thread (started by the first fetch); the answer crosses to the
/// main thread through the queue that Poll drains. HTTP 429 with a Retry-After is a throttle
/// (no request until it ends); anything but an HTTP 200 carrying a JSON object of texts under
/// the size cap is an error, logged in one line. Destruction cuts a fetch in flight and joins
/// the worker at once.
class HttpRemoteConfig : public RemoteConfig {
 public:
  explicit HttpRemoteConfig(std::string url, HttpLimits limits = {});
  ~HttpRemoteConfig() override;

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(Defaults defaults) override;
  void Fetch(std::chrono::seconds cacheAge, std::function<void(FetchOutcome)> done) override;
  FetchInfo Info() const override { return info_; }
  bool Activate() override;
  std::string GetValue(std::string_view key) const override;
  void Poll() override { queue_.Drain(); }

  /// True while a fetch has been asked for and its answer has not reached the main thread.
  bool FetchInFlight() const { return inFlight_; }

  using Values = std::map<std::string, std::string, std::less<>>;
  /// The server's answer: one JSON object of key -> text, or nothing and `error` says why.
  static std::optional<Values> ParseValues(const std::string& body, std::string* error);

 private:
  void Run();
  void Finish(const HttpAnswer& answer);
  void Complete(FetchOutcome outcome);
  void Refuse(const std::string& why);

  std::string url_;
  std::optional<HttpAddress> address_;
  std::string addressError_;
  HttpLimits limits_;
  MainThreadQueue queue_;

  // Main thread only.
  Defaults defaults_;
  Values active_;
  std::optional<Values> fetched_;
  FetchInfo info_;
  std::vector<std::function<void(FetchOutcome)>> waiting_;
  bool inFlight_ = false;

  // Shared with the worker.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stop_ = false;
  std::atomic<bool> workerDone_{false};
  HttpCaller caller_;
  std::thread worker_;
};

}  // namespace bf
