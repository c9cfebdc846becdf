// A server's whole answer, status line and headers included, as the HTTP caller reads it from
// a loopback socket; and a Retry-After value on its own. The caller keeps its promises: one
// kind of outcome with its reason, a body within the cap, a wait within a day, redirects only
// where they may go.
// fuzz-seeds: fuzz/seeds/http_answer/*

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "battle_fuzzing.h"
#include "services/http_caller.h"

namespace {

// Answers every connection with the current input, then closes it.
class Server {
 public:
  Server() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      std::perror("http_answer_fuzz: loopback listener");
      std::abort();
    }
    port_ = ntohs(address.sin_port);
    std::thread([this] { Serve(); }).detach();
  }
  int Port() const { return port_; }
  void SetAnswer(std::string answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

 private:
  void Serve() {
    for (;;) {
      const int peer = ::accept(listener_, nullptr, nullptr);
      if (peer < 0) continue;
      // The request's head, so the answer is not sent over a request still arriving.
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      std::string answer;
      {
        std::lock_guard lock(mutex_);
        answer = answer_;
      }
      for (std::size_t at = 0; at < answer.size();) {
        const ssize_t n = ::send(peer, answer.data() + at, answer.size() - at, MSG_NOSIGNAL);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      ::shutdown(peer, SHUT_RDWR);
      ::close(peer);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
};

Server& TheServer() {
  static Server* server = new Server;  // serves until the process ends
  return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const long wait = bf::RetryAfterSeconds(text, std::chrono::system_clock::now());
  BF_FUZZ_CHECK(wait >= -1 && wait <= 24 * 60 * 60, "a Retry-After wait lies within a day");

  Server& server = TheServer();
  server.SetAnswer(text);
  bf::HttpLimits limits;
  limits.maxBytes = 4096;
  limits.connectTimeout = std::chrono::milliseconds(500);
  limits.readTimeout = std::chrono::milliseconds(500);
  limits.totalTimeout = std::chrono::milliseconds(800);
  const auto given =
      bf::HttpAddress::Parse("http://127.0.0.1:" + std::to_string(server.Port()) + "/config");
  bf::HttpCaller caller;
  const bf::HttpAnswer answer = caller.Send("GET", *given, {}, {}, limits);
  using Kind = bf::HttpAnswer::Kind;
  BF_FUZZ_CHECK(answer.kind != Kind::Canceled, "nothing canceled it");
  if (answer.kind != Kind::Answered) {
    BF_FUZZ_CHECK(!answer.detail.empty(), "a failure says why");
    return 0;
  }
  BF_FUZZ_CHECK(answer.body.size() <= limits.maxBytes, "the body is within the cap");
  BF_FUZZ_CHECK(answer.location.empty(), "a redirect is followed or refused, never handed on");
  const long throttle = bf::RetryAfterSeconds(answer.retryAfter, std::chrono::system_clock::now());
  BF_FUZZ_CHECK(throttle >= -1 && throttle <= 24 * 60 * 60, "a throttle lies within a day");
  return 0;
}
