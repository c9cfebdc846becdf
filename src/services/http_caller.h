#pragma once
// One HTTP request at a time from a worker thread, with caps, timeouts and a cancel.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "services/http_address.h"

namespace httplib {
class Client;
struct Request;
struct Response;
enum class Error;
}  // namespace httplib

namespace bf {

struct HttpLimits {
  std::size_t maxBytes = std::size_t{64} * 1024;
  std::chrono::milliseconds connectTimeout{3000};
  /// Longest silence while reading or writing.
  std::chrono::milliseconds readTimeout{5000};
  /// Longest whole exchange, however the bytes trickle in.
  std::chrono::milliseconds totalTimeout{10000};
  /// Redirects followed, to http(s) addresses only.
  int maxRedirects = 3;
};

struct HttpAnswer {
  enum class Kind { Answered, TooLarge, TimedOut, Unreachable, BadRedirect, Canceled };
  Kind kind = Kind::Unreachable;
  int status = 0;
  std::string body;
  std::string retryAfter;
  /// The Location of a 3xx answer (Send follows it or refuses it; SendOnce hands it back).
  std::string location;
  /// What went wrong, for the log line.
  std::string detail;
};

/// Send blocks the calling (worker) thread; Cancel may come from any thread and cuts the
/// request in flight as well as every later one. Bodies are never decompressed, redirects
/// follow RedirectTarget, the answer is cut at maxBytes, and the whole exchange (headers
/// included) ends at totalTimeout from the request's start.
class HttpCaller {
 public:
  HttpAnswer Send(const std::string& method, HttpAddress address, const std::string& body,
                  const std::string& contentType, const HttpLimits& limits);
  void Cancel();
  bool Canceled() const { return canceled_; }
  /// Cancels until `worker` has left its request, then joins it: a cancel that lands before
  /// the request has its socket cuts nothing. Bounded, in case a name lookup holds it.
  void CancelAndJoin(std::thread& worker, const std::atomic<bool>& workerDone);
#ifdef __EMSCRIPTEN__
  /// The browser build has no threads and no sockets: the browser's fetch sends the request
  /// (http_fetch_caller.cpp) and `done` gets the answer later on the main thread, from the
  /// page's event loop; Send answers Unreachable there. Cancel drops the answer unheard.
  void Start(const std::string& method, const HttpAddress& address, const std::string& body,
             const std::string& contentType, const HttpLimits& limits,
             std::function<void(HttpAnswer)> done);
#endif

 private:
  using Clock = std::chrono::steady_clock;
  HttpAnswer SendOnce(const std::string& method, const HttpAddress& address,
                      const std::string& body, const std::string& contentType,
                      const HttpLimits& limits, Clock::time_point deadline);
  bool Run(httplib::Client& client, httplib::Request& request, httplib::Response& response,
           httplib::Error& error, Clock::time_point deadline, bool& late);

  std::mutex mutex_;
  [[maybe_unused]] httplib::Client* active_ = nullptr;  // not in the browser build
  std::atomic<bool> canceled_{false};
  [[maybe_unused]] int fetch_ = 0;  // the browser's request in flight, if any
};

/// Where a redirect from `current` to `location` goes, when it may: to an http(s) address
/// (Resolve), never from https down to plain http, and only to the host of the address the
/// player gave (`given`) or a name under it. nullopt with the reason in `why` otherwise.
std::optional<HttpAddress> RedirectTarget(const HttpAddress& given, const HttpAddress& current,
                                          std::string_view location, std::string* why);
/// `host` is `given` (letters in any case) or a name under it.
bool HostWithin(std::string_view host, std::string_view given);
/// The value of a Content-Length header, read no further than just past `cap`.
std::uint64_t DeclaredLength(std::string_view value, std::size_t cap);

/// Seconds to wait from a Retry-After value (delta seconds or an HTTP date), capped at a day;
/// -1 when it is neither.
long RetryAfterSeconds(const std::string& value, std::chrono::system_clock::time_point now);

}  // namespace bf
