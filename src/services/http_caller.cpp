#include "services/http_caller.h"

#ifndef __EMSCRIPTEN__  // the browser build sends through fetch: http_fetch_caller.cpp
#include <httplib.h>
#endif

#include <ctime>
#include <iomanip>
#include <sstream>

namespace bf {

namespace {

constexpr long kMaxRetryAfter = 24 * 60 * 60;

#ifndef __EMSCRIPTEN__
template <class Duration>
void SetTimeout(httplib::Client& client, void (httplib::Client::*set)(time_t, time_t), Duration d) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  (client.*set)(static_cast<time_t>(us / 1000000), static_cast<time_t>(us % 1000000));
}
#endif

}  // namespace

#ifndef __EMSCRIPTEN__
HttpAnswer HttpCaller::Send(const std::string& method, HttpAddress address, const std::string& body,
                            const std::string& contentType, const HttpLimits& limits) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limits.totalTimeout;
  HttpAnswer answer;
  for (int hop = 0;; ++hop) {
    httplib::Client client(address.Origin());
    if (!client.is_valid()) {
      answer.kind = HttpAnswer::Kind::Unreachable;
      answer.detail = "this build cannot reach " + address.Origin();
      return answer;
    }
    SetTimeout(client, &httplib::Client::set_connection_timeout, limits.connectTimeout);
    SetTimeout(client, &httplib::Client::set_read_timeout, limits.readTimeout);
    SetTimeout(client, &httplib::Client::set_write_timeout, limits.readTimeout);
    client.set_follow_location(false);
    client.set_decompress(false);
    client.set_keep_alive(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    // Without TLS support (the browser build) an https client is invalid and stopped above.
    if (address.scheme == "https") client.enable_server_certificate_verification(true);
#endif

    httplib::Request request;
    request.method = method;
    request.path = address.target;
    request.set_header("User-Agent", "Brickfire");
    request.set_header("Accept", "application/json");
    if (!body.empty()) {
      request.body = body;
      request.set_header("Content-Type", contentType);
    }
    bool tooLarge = false;
    bool late = false;
    std::string received;
    request.response_handler = [&](const httplib::Response& r) {
      const std::string length = r.get_header_value("Content-Length");
      std::uint64_t declared = 0;
      for (const char c : length) {
        if (c < '0' || c > '9' || declared > limits.maxBytes) break;
        declared = declared * 10 + static_cast<std::uint64_t>(c - '0');
      }
      if (declared > limits.maxBytes) {
        tooLarge = true;
        return false;
      }
      return true;
    };
    request.content_receiver = [&](const char* data, std::size_t n, std::uint64_t, std::uint64_t) {
      if (canceled_) return false;
      if (Clock::now() > deadline) {
        late = true;
        return false;
      }
      if (received.size() + n > limits.maxBytes) {
        tooLarge = true;
        return false;
      }
      received.append(data, n);
      return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    {
      std::lock_guard lock(mutex_);
      if (canceled_) {
        answer.kind = HttpAnswer::Kind::Canceled;
        answer.detail = "canceled";
        return answer;
      }
      active_ = &client;
    }
    const bool sent = client.send(request, response, error);
    {
      std::lock_guard lock(mutex_);
      active_ = nullptr;
    }
    if (canceled_) {
      answer.kind = HttpAnswer::Kind::Canceled;
      answer.detail = "canceled";
      return answer;
    }
    if (tooLarge) {
      answer.kind = HttpAnswer::Kind::TooLarge;
      answer.detail = "the answer is over " + std::to_string(limits.maxBytes) + " bytes";
      return answer;
    }
    if (late || (!sent && Clock::now() > deadline)) {
      answer.kind = HttpAnswer::Kind::TimedOut;
      answer.detail =
          "no whole answer within " + std::to_string(limits.totalTimeout.count()) + " ms";
      return answer;
    }
    if (!sent) {
      answer.kind = HttpAnswer::Kind::Unreachable;
      answer.detail = "no answer (" + httplib::to_string(error) + ")";
      return answer;
    }
    const int status = response.status;
    if (status >= 300 && status < 400 && response.has_header("Location")) {
      if (hop >= limits.maxRedirects) {
        answer.kind = HttpAnswer::Kind::BadRedirect;
        answer.detail = "more than " + std::to_string(limits.maxRedirects) + " redirects";
        return answer;
      }
      std::string why;
      auto next = address.Resolve(response.get_header_value("Location"), &why);
      if (!next) {
        answer.kind = HttpAnswer::Kind::BadRedirect;
        answer.detail = why;
        return answer;
      }
      address = std::move(*next);
      continue;
    }
    answer.kind = HttpAnswer::Kind::Answered;
    answer.status = status;
    answer.body = std::move(received);
    answer.retryAfter = response.get_header_value("Retry-After");
    return answer;
  }
}

void HttpCaller::Cancel() {
  std::lock_guard lock(mutex_);
  canceled_ = true;
  if (active_) active_->stop();
}

void HttpCaller::CancelAndJoin(std::thread& worker, const std::atomic<bool>& workerDone) {
  for (int i = 0; i < 1000 && worker.joinable() && !workerDone; ++i) {
    Cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (worker.joinable()) worker.join();
}
#endif

long RetryAfterSeconds(const std::string& value, std::chrono::system_clock::time_point now) {
  if (value.empty() || value.size() > 64) return -1;
  bool digits = true;
  for (const char c : value) digits = digits && c >= '0' && c <= '9';
  if (digits) {
    if (value.size() > 9) return kMaxRetryAfter;
    return std::min(std::stol(value), kMaxRetryAfter);
  }
  std::tm tm{};
  std::istringstream in(value);
  in.imbue(std::locale::classic());
  in >> std::get_time(&tm, "%a, %d %b %Y %H:%M:%S GMT");
  if (in.fail()) return -1;
  const auto at = std::chrono::system_clock::from_time_t(timegm(&tm));
  const long wait =
      static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(at - now).count());
  return std::clamp(wait, 0L, kMaxRetryAfter);
}

}  // namespace bf
