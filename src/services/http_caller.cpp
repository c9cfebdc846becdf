/*
 * Sends an HTTP request on the calling thread and turns whatever happens, good or bad, into one
 * HttpAnswer. Send walks the redirects under a single deadline; each hop is a SendOnce, which sets
 * up a new client, hooks the size cap into it and lets Run do the blocking send beside a watcher
 * thread. Cancel and that watcher both reach the socket through active_, guarded by mutex_; it is
 * a single slot, so one caller carries one request at a time. The free functions at the end keep
 * no state and are built for the browser too.
 */
#include "services/http_caller.h"

#ifndef __EMSCRIPTEN__  // the browser build sends through fetch: http_fetch_caller.cpp
#include <httplib.h>
#endif

#include <condition_variable>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace bf {

namespace {

using Clock = std::chrono::steady_clock;
constexpr long kMaxRetryAfter = 24 * 60 * 60;

#ifndef __EMSCRIPTEN__
template <class Duration>
void SetTimeout(httplib::Client& client, void (httplib::Client::*set)(time_t, time_t), Duration d) {
  // The client takes whole seconds and the rest in microseconds: 1500 ms becomes 1500000 us,
  // passed as 1 s and 500000 us.
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  (client.*set)(static_cast<time_t>(us / 1000000), static_cast<time_t>(us % 1000000));
}

// These timeouts bound single steps only. A server that sends a byte now and then passes them all,
// which is why Run keeps the total time itself.
void Configure(httplib::Client& client, const HttpAddress& address, const HttpLimits& limits) {
  SetTimeout(client, &httplib::Client::set_connection_timeout, limits.connectTimeout);
  SetTimeout(client, &httplib::Client::set_read_timeout, limits.readTimeout);
  SetTimeout(client, &httplib::Client::set_write_timeout, limits.readTimeout);
  // A 3xx has to come back to Send, so that RedirectTarget judges each new address before anything
  // goes there.
  client.set_follow_location(false);
  // The cap counts bytes as received; unpacking them here could turn a small body into one far
  // over maxBytes.
  client.set_decompress(false);
  client.set_keep_alive(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  // Without TLS support (the browser build) an https client is invalid and stopped before.
  if (address.scheme == "https") client.enable_server_certificate_verification(true);
#else
  (void)address;
#endif
}

HttpAnswer Fault(HttpAnswer::Kind kind, std::string detail) {
  HttpAnswer answer;
  answer.kind = kind;
  answer.detail = std::move(detail);
  return answer;
}

// What one request collects while it runs; its handlers run on the sending thread.
struct Exchange {
  httplib::Request request;
  httplib::Response response;
  httplib::Error error = httplib::Error::Success;
  // The body gathers here through content_receiver, so what was read can be measured before each
  // append.
  std::string received;
  // Set before a handler returns false. The send then merely fails, and this flag tells SendOnce
  // that the cap was the reason.
  bool tooLarge = false;
  bool late = false;
};

// The handlers keep references to x, limits and canceled, so all three must stay in place until
// the send has returned.
void Prepare(Exchange& x, const std::string& method, const HttpAddress& address,
             const std::string& body, const std::string& contentType, const HttpLimits& limits,
             const std::atomic<bool>& canceled) {
  x.request.method = method;
  x.request.path = address.target;
  x.request.set_header("User-Agent", "Brickfire");
  x.request.set_header("Accept", "application/json");
  if (!body.empty()) {
    x.request.body = body;
    x.request.set_header("Content-Type", contentType);
  }
  x.request.response_handler = [&x, &limits](const httplib::Response& r) {
    // An answer that declares too much is dropped before its body is read. A missing or unreadable
    // length counts as 0 and passes; the receiver below still counts the real bytes.
    if (DeclaredLength(r.get_header_value("Content-Length"), limits.maxBytes) > limits.maxBytes) {
      x.tooLarge = true;
      return false;
    }
    return true;
  };
  x.request.content_receiver = [&x, &limits, &canceled](const char* data, std::size_t n,
                                                        std::uint64_t, std::uint64_t) {
    if (canceled || x.late) return false;
    // Exactly maxBytes is accepted. The piece that would cross the cap is not stored, so received
    // never grows past it.
    if (x.received.size() + n > limits.maxBytes) {
      x.tooLarge = true;
      return false;
    }
    x.received.append(data, n);
    return true;
  };
}
#endif

}  // namespace

// Reads leading digits and stops once past the cap, so a long number cannot overflow. With cap
// 65536, "99999999" stops at 99999, which is enough to show it is too large; "12ab" gives 12 and
// an empty value 0.
std::uint64_t DeclaredLength(std::string_view value, std::size_t cap) {
  std::uint64_t declared = 0;
  for (const char c : value) {
    if (c < '0' || c > '9' || declared > cap) break;
    declared = declared * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return declared;
}

#ifndef __EMSCRIPTEN__
HttpAnswer HttpCaller::Send(const std::string& method, HttpAddress address, const std::string& body,
                            const std::string& contentType, const HttpLimits& limits) {
  // Counted from the request's start, so headers trickling in are cut off like a body.
  const Clock::time_point deadline = Clock::now() + limits.totalTimeout;
  // The first address stays the measure for every hop; comparing with the latest one would let the
  // allowed host drift step by step.
  const HttpAddress given = address;
  for (int hop = 0;; ++hop) {
    HttpAnswer answer = SendOnce(method, address, body, contentType, limits, deadline);
    if (answer.kind != HttpAnswer::Kind::Answered || answer.location.empty()) return answer;
    // With maxRedirects 3, hops 0 to 3 send up to four requests, and a further Location on the
    // fourth answer is refused.
    if (hop >= limits.maxRedirects) {
      return Fault(HttpAnswer::Kind::BadRedirect,
                   "more than " + std::to_string(limits.maxRedirects) + " redirects");
    }
    std::string why;
    auto next = RedirectTarget(given, address, answer.location, &why);
    if (!next) return Fault(HttpAnswer::Kind::BadRedirect, why);
    address = std::move(*next);
  }
}

HttpAnswer HttpCaller::SendOnce(const std::string& method, const HttpAddress& address,
                                const std::string& body, const std::string& contentType,
                                const HttpLimits& limits, Clock::time_point deadline) {
  httplib::Client client(address.Origin());
  if (!client.is_valid()) {
    return Fault(HttpAnswer::Kind::Unreachable, "this build cannot reach " + address.Origin());
  }
  Configure(client, address, limits);
  Exchange x;
  Prepare(x, method, address, body, contentType, limits, canceled_);
  const bool sent = Run(client, x.request, x.response, x.error, deadline, x.late);
  const auto timedOut = [&] {
    return Fault(HttpAnswer::Kind::TimedOut,
                 "no whole answer within " + std::to_string(limits.totalTimeout.count()) + " ms");
  };
  // The order of these checks matters: a cancel, a cap and a deadline can all make the send fail,
  // so each is asked for before the failure is called Unreachable. A cancel wins even over an
  // answer that arrived whole.
  if (canceled_) return Fault(HttpAnswer::Kind::Canceled, "canceled");
  if (x.tooLarge) {
    return Fault(HttpAnswer::Kind::TooLarge,
                 "the answer is over " + std::to_string(limits.maxBytes) + " bytes");
  }
  if (x.late || (!sent && Clock::now() > deadline)) return timedOut();
  if (!sent) {
    return Fault(HttpAnswer::Kind::Unreachable, "no answer (" + httplib::to_string(x.error) + ")");
  }
  HttpAnswer answer;
  answer.kind = HttpAnswer::Kind::Answered;
  answer.status = x.response.status;
  // Location is kept for 3xx only, because Send takes a filled location as an order to go on. A
  // 3xx without one goes back to the caller as a plain answer.
  if (answer.status >= 300 && answer.status < 400) {
    answer.location = x.response.get_header_value("Location");
  }
  answer.body = std::move(x.received);
  answer.retryAfter = x.response.get_header_value("Retry-After");
  return answer;
}

// The request runs on this thread; a watcher stops it at the deadline, however slowly the
// status line, the headers or the body arrive.
bool HttpCaller::Run(httplib::Client& client, httplib::Request& request,
                     httplib::Response& response, httplib::Error& error, Clock::time_point deadline,
                     bool& late) {
  {
    // Checking canceled_ and publishing active_ under one lock leaves no gap: Cancel either finds
    // the client to stop, or this check sees the flag.
    std::lock_guard lock(mutex_);
    if (canceled_) return false;
    active_ = &client;
  }
  std::mutex doneMutex;
  std::condition_variable doneWake;
  bool done = false;
  std::atomic<bool> lateFlag{false};
  std::thread watcher([&] {
    std::unique_lock lock(doneMutex);
    // True means the send finished first; false means the deadline passed with done still unset.
    if (doneWake.wait_until(lock, deadline, [&] { return done; })) return;
    lateFlag = true;
    std::lock_guard activeLock(mutex_);
    if (active_) active_->stop();
  });
  const bool sent = client.send(request, response, error);
  {
    // Set under doneMutex, so the watcher cannot test done, miss the wake and then sleep on to the
    // deadline.
    std::lock_guard lock(doneMutex);
    done = true;
  }
  doneWake.notify_one();
  // The watcher uses this function's locals and the client, so it must end before either goes
  // away; after the join lateFlag is final too.
  watcher.join();
  {
    std::lock_guard lock(mutex_);
    // The client dies when SendOnce returns; clearing the pointer first keeps a later Cancel from
    // stopping a dead object.
    active_ = nullptr;
  }
  late = late || lateFlag;
  return sent;
}

// canceled_ is never set back, so a canceled caller stays canceled. The stop happens under the
// lock, which keeps Run from retiring the client meanwhile.
void HttpCaller::Cancel() {
  std::lock_guard lock(mutex_);
  canceled_ = true;
  if (active_) active_->stop();
}

void HttpCaller::CancelAndJoin(std::thread& worker, const std::atomic<bool>& workerDone) {
  // Up to 1000 rounds of 2 ms, about two seconds, repeat the cancel; after that the join simply
  // waits. The worker must set workerDone as it leaves, or the rounds all run out.
  for (int i = 0; i < 1000 && worker.joinable() && !workerDone; ++i) {
    Cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (worker.joinable()) worker.join();
}
#endif

std::optional<HttpAddress> RedirectTarget(const HttpAddress& given, const HttpAddress& current,
                                          std::string_view location, std::string* why) {
  // A relative location is resolved against the current hop, while the host check below uses the
  // given address. From cdn.example.com a redirect may thus return to example.com.
  auto next = current.Resolve(location, why);
  if (!next) return std::nullopt;
  if (current.scheme == "https" && next->scheme != "https") {
    if (why) *why = "redirect from https to plain http";
    return std::nullopt;
  }
  if (!HostWithin(next->host, given.host)) {
    if (why) *why = "redirect to another host than " + given.host;
    return std::nullopt;
  }
  return next;
}

bool HostWithin(std::string_view host, std::string_view given) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const auto same = [&](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
  };
  if (same(host, given)) return true;
  // A name under the given one ("cdn.example.com" under "example.com"); never under an
  // address written as digits or brackets.
  const bool named = !given.empty() && given.front() != '[' &&
                     given.find_first_not_of("0123456789.") != std::string_view::npos;
  // For "cdn.example.com" (15) under "example.com" (11) the character at 15 - 11 - 1 = 3 must be
  // the dot. "badexample.com" has a 'd' at index 2 and fails, though its ending matches.
  return named && host.size() > given.size() + 1 && host[host.size() - given.size() - 1] == '.' &&
         same(host.substr(host.size() - given.size()), given);
}

long RetryAfterSeconds(const std::string& value, std::chrono::system_clock::time_point now) {
  if (value.empty() || value.size() > 64) return -1;
  bool digits = true;
  for (const char c : value) digits = digits && c >= '0' && c <= '9';
  if (digits) {
    // Nine digits fit even a 32-bit long, so stol cannot throw for range; "120" gives 120 and
    // "100000" is cut to 86400.
    if (value.size() > 9) return kMaxRetryAfter;
    return std::min(std::stol(value), kMaxRetryAfter);
  }
  // The one date form HTTP sends, "Sun, 06 Nov 1994 08:49:37 GMT", is 29 characters: a cut
  // one would otherwise read as a date with its missing fields zero.
  if (value.size() != 29) return -1;
  std::tm tm{};
  std::istringstream in(value);
  // Day and month names are English in HTTP, so the parse must not depend on the program's locale.
  in.imbue(std::locale::classic());
  in >> std::get_time(&tm, "%a, %d %b %Y %H:%M:%S GMT");
  if (in.fail()) return -1;
  // In whole seconds of time_t: a clock's nanoseconds overflow before the year 1678 and after
  // 2262, and a server may send any year. Far dates get the cap like far delays.
  const std::time_t at = timegm(&tm);
  const std::time_t from = std::chrono::system_clock::to_time_t(now);
  // A date already past means no wait, which differs from -1 for an unreadable value.
  if (at <= from) return 0;
  const std::time_t wait = at - from;
  return wait > kMaxRetryAfter ? kMaxRetryAfter : static_cast<long>(wait);
}

}  // namespace bf
