/*
 * Serves a loopback HTTP server that answers configuration requests with good, faulty, slow or
 * oversized replies and keeps the event lines posted to it. The constructor registers the handlers
 * before Start binds a port and runs the accept loop on its own thread. Handlers run on the
 * server's threads, so the record and the received lines are shared with callers under one mutex.
 * Stop raises a flag that the long-running bodies poll, then joins the thread.
 */
#include "service_stub.h"

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>

namespace bf {

namespace {

constexpr std::size_t kHugeBytes = 10 * 1024 * 1024;
// At about one byte a second, the whole body takes roughly 64 seconds.
constexpr std::size_t kSlowBytes = 64;
// Counts passes of the splitting loop, so blank lines use it up too; lines past it are not stored.
constexpr int kMaxBatchLines = 10000;

}  // namespace

const char* ServiceStub::Paths() {
  return "  GET  /config                the record under \"androidApiInfor\"\n"
         "  GET  /config/empty          an empty value under \"androidApiInfor\"\n"
         "  GET  /config/broken         a value that is not a record\n"
         "  GET  /config/garbage        bytes that are not JSON\n"
         "  GET  /config/huge           10 MB\n"
         "  GET  /config/huge-chunked   the record, then 10 MB of spaces, no length declared\n"
         "  GET  /config/slow           one byte a second\n"
         "  GET  /config/500            HTTP 500\n"
         "  GET  /config/429            HTTP 429 with Retry-After: 120\n"
         "  GET  /config/redirect-file  a redirect to a file: address\n"
         "  GET  /config/redirect       a redirect to /config\n"
         "  GET  /config/redirect-host  a redirect to /config on localhost, another host\n"
         "  POST /events                takes a batch of event lines\n"
         "  POST /events/500            refuses every batch with HTTP 500\n";
}

ServiceStub::ServiceStub(std::string record)
    : server_(std::make_unique<httplib::Server>()), record_(std::move(record)) {
  Routes();
}

// The handlers hold this object's address, and destroying a joinable std::thread ends the process,
// so the thread must be joined first.
ServiceStub::~ServiceStub() {
  Stop();
}

void ServiceStub::SetRecord(std::string record) {
  std::lock_guard lock(mutex_);
  record_ = std::move(record);
}

std::vector<std::string> ServiceStub::ReceivedLines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::string ServiceStub::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void ServiceStub::Routes() {
  httplib::Server& s = *server_;
  // The value goes in as a JSON string, not a nested object: {"a":1} is sent as
  // {"androidApiInfor":"{\"a\":1}"}. It takes no lock, so a caller passing record_ must already
  // hold the mutex.
  auto answer = [this](httplib::Response& res, const std::string& value) {
    ++configRequests_;
    res.set_content(nlohmann::json{{"androidApiInfor", value}}.dump(), "application/json");
  };
  s.Get("/config", [this, answer](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    answer(res, record_);
  });
  s.Get("/config/empty",
        [answer](const httplib::Request&, httplib::Response& res) { answer(res, ""); });
  // The outer reply is valid JSON; only the text inside it fails to parse, as its closing brace is
  // missing.
  s.Get("/config/broken", [answer](const httplib::Request&, httplib::Response& res) {
    answer(res, "{\"admob\":\"not an object\"");
  });
  s.Get("/config/garbage", [this](const httplib::Request&, httplib::Response& res) {
    ++configRequests_;
    static constexpr char kGarbage[] = "\x00\xff{{not json";
    // The length is explicit because the first byte is zero, which would end a plain C string at
    // once; the minus 1 drops the terminator.
    res.set_content(std::string(kGarbage, sizeof kGarbage - 1), "application/json");
  });
  s.Get("/config/huge", [this](const httplib::Request&, httplib::Response& res) {
    ++configRequests_;
    res.set_content_provider(
        kHugeBytes, "application/json",
        [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          if (stopping_) return false;
          static const std::string chunk(64 * 1024, ' ');
          // Never writes past the declared length: 10 MB goes out as at most 64 KB at a time, 160
          // full chunks.
          const std::size_t n = std::min({length, chunk.size(), kHugeBytes - offset});
          return sink.write(chunk.data(), n);
        });
  });
  // A good record padded past any cap, in chunks: only a reader that counts what arrives
  // stops it, as no length is declared up front.
  s.Get("/config/huge-chunked", [this](const httplib::Request&, httplib::Response& res) {
    ++configRequests_;
    std::string head;
    {
      // The body is streamed after this handler returns, so the record is copied under the lock
      // and the provider keeps its own copy.
      std::lock_guard lock(mutex_);
      head = nlohmann::json{{"androidApiInfor", record_}}.dump();
    }
    res.set_chunked_content_provider("application/json",
                                     [this, head](std::size_t offset, httplib::DataSink& sink) {
                                       if (stopping_) return false;
                                       static const std::string chunk(64 * 1024, ' ');
                                       if (offset == 0) return sink.write(head.data(), head.size());
                                       // With a 500-byte head, padding starts at offset 500 and
                                       // the body is finished once the offset reaches 500 + 10 MB.
                                       if (offset >= head.size() + kHugeBytes) {
                                         sink.done();
                                         return true;
                                       }
                                       return sink.write(chunk.data(), chunk.size());
                                     });
  });
  s.Get("/config/slow", [this](const httplib::Request&, httplib::Response& res) {
    ++configRequests_;
    res.set_content_provider(kSlowBytes, "application/json",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // One byte a second, in short naps so a stop is not held up.
                               for (int nap = 0; nap < 20; ++nap) {
                                 if (stopping_ || !sink.is_writable()) return false;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                               }
                               // An opening brace followed only by spaces never becomes complete
                               // JSON.
                               const char byte = offset == 0 ? '{' : ' ';
                               return sink.write(&byte, 1);
                             });
  });
  s.Get("/config/500", [this](const httplib::Request&, httplib::Response& res) {
    ++configRequests_;
    res.status = 500;
    res.set_content("server error", "text/plain");
  });
  s.Get("/config/429", [this](const httplib::Request&, httplib::Response& res) {
    ++configRequests_;
    res.status = 429;
    res.set_header("Retry-After", "120");
  });
  s.Get("/config/redirect-file", [this](const httplib::Request&, httplib::Response& res) {
    ++configRequests_;
    res.set_redirect("file:///etc/hostname");
  });
  // Not counted here, since a client that follows it is counted by /config.
  s.Get("/config/redirect",
        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/config"); });
  s.Get("/config/redirect-host", [this](const httplib::Request&, httplib::Response& res) {
    ++configRequests_;
    // The port is read per request because the routes are registered before Start has bound one.
    res.set_redirect("http://localhost:" + std::to_string(port_) + "/config");
  });
  // With failBatches_ at 2, the next two posts to /events get 500 and the third is stored. Posts
  // to /events/500 leave that count alone.
  auto take = [this](const httplib::Request& req, httplib::Response& res, bool refuse) {
    if (refuse || failBatches_ > 0) {
      if (!refuse) --failBatches_;
      ++refused_;
      res.status = 500;
      return;
    }
    std::lock_guard lock(mutex_);
    std::size_t start = 0;
    for (int i = 0; i < kMaxBatchLines && start < req.body.size(); ++i) {
      // The last line needs no newline, and blank lines are skipped: "a\n\nb" stores "a" and "b".
      std::size_t end = req.body.find('\n', start);
      if (end == std::string::npos) end = req.body.size();
      if (end > start) lines_.push_back(req.body.substr(start, end - start));
      start = end + 1;
    }
    ++accepted_;
    res.status = 204;
  };
  s.Post("/events",
         [take](const httplib::Request& req, httplib::Response& res) { take(req, res, false); });
  s.Post("/events/500",
         [take](const httplib::Request& req, httplib::Response& res) { take(req, res, true); });
}

// Returns the bound port, or 0 if binding failed; while already running it just returns the
// current port. Binding happens before the thread starts, so failure is known to the caller at
// once.
int ServiceStub::Start(int port) {
  if (thread_.joinable()) return port_;
  server_->set_payload_max_length(1024 * 1024);
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : 0;
  }
  if (port_ <= 0) {
    port_ = 0;
    return 0;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop that comes before the server runs would be lost: wait until it runs (bounded).
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return port_;
}

void ServiceStub::Stop() {
  // Set before joining, since a huge or slow body still being sent would otherwise hold up the
  // join.
  stopping_ = true;
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

}  // namespace bf
