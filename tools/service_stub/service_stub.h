#pragma once
// A loopback stand-in for the configuration and analytics servers, for tests and for trying
// the remote update by hand. It serves one record, takes event batches, and misbehaves on
// request: each misbehaviour has its own path under /config/.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace bf {

class ServiceStub {
 public:
  /// The paths it answers, one line each (for --help and the README).
  static const char* Paths();

  /// `record`: the app configuration JSON served under "androidApiInfor".
  explicit ServiceStub(std::string record);
  ~ServiceStub();
  ServiceStub(const ServiceStub&) = delete;
  ServiceStub& operator=(const ServiceStub&) = delete;

  /// Listens on 127.0.0.1 (only) at `port`, 0 for any free one, on its own thread. Returns the
  /// port, or 0 when it could not bind.
  int Start(int port = 0);
  /// Stops at once, also while a slow answer is trickling out.
  void Stop();
  /// "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(const std::string& path) const;

  void SetRecord(std::string record);
  /// The next `count` batches are answered with HTTP 500.
  void FailNextBatches(int count) { failBatches_ = count; }
  /// Every event line received in accepted batches, in order.
  std::vector<std::string> ReceivedLines() const;
  int BatchesAccepted() const { return accepted_; }
  int BatchesRefused() const { return refused_; }
  /// Requests that asked for the configuration, whatever the path.
  int ConfigRequests() const { return configRequests_; }

 private:
  void Routes();
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::string record_;
  std::vector<std::string> lines_;
  std::atomic<int> failBatches_{0};
  std::atomic<int> accepted_{0};
  std::atomic<int> refused_{0};
  std::atomic<int> configRequests_{0};
};

}  // namespace bf
