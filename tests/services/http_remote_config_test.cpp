// The HTTP back end of the remote configuration against the loopback stub, hostile answers
// included.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "scene/services_scene.h"
#include "service_stub/service_stub.h"
#include "services/http_address.h"
#include "services/http_caller.h"
#include "services/http_remote_config.h"
#include "services_fixture.h"

namespace bf::test {
namespace {

TEST(HttpAddressTest, OnlyPlainHttpAndHttpsAddressesAreTaken) {
  // The origin carries the port even when the address leaves it out: 443 for https, 80 for http. A
  // query straight after the host gets a "/" in front, and the fragment is dropped, so "?x=1#frag"
  // becomes "/?x=1".
  struct Case {
    const char* url;
    bool ok;
    const char* origin;
    const char* target;
  } cases[] = {
      {"http://127.0.0.1:8765/config", true, "http://127.0.0.1:8765", "/config"},
      {"https://example.com", true, "https://example.com:443", "/"},
      {"http://example.com?x=1#frag", true, "http://example.com:80", "/?x=1"},
      {"http://[::1]:9/c", true, "http://[::1]:9", "/c"},
      {"file:///etc/passwd", false, "", ""},
      {"ftp://example.com/", false, "", ""},
      {"HTTP://example.com/", false, "", ""},
      {"http://user:pw@example.com/", false, "", ""},
      {"http://exa mple.com/", false, "", ""},
      {"http://example.com/\n", false, "", ""},
      {"http://:80/", false, "", ""},
      {"http://example.com:0/", false, "", ""},
      {"http://example.com:65536/", false, "", ""},
      {"http://example.com:/", false, "", ""},
      {"http://ex_ample.com/", false, "", ""},
      {"-http://example.com/", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto a = HttpAddress::Parse(c.url, &error);
    // Past this line an address is present just when the row expects one, so the empty origin and
    // target of a refused row are never compared.
    ASSERT_EQ(a.has_value(), c.ok) << c.url << ": " << error;
    if (!a) {
      EXPECT_FALSE(error.empty()) << c.url;
      continue;
    }
    EXPECT_EQ(a->Origin(), c.origin);
    EXPECT_EQ(a->target, c.target);
  }
  // Host and characters are acceptable here, so the length of 3011 characters is what gets the
  // address refused.
  EXPECT_FALSE(HttpAddress::Parse(std::string("http://a.b/") + std::string(3000, 'x')));
  const auto base = HttpAddress::Parse("http://127.0.0.1:1/a");
  EXPECT_EQ(base->Resolve("/b?c", nullptr)->ToString(), "http://127.0.0.1:1/b?c");
  EXPECT_FALSE(base->Resolve("file:///etc/hostname", nullptr));
  // A reference that starts with two slashes keeps the scheme but names a new host, so it must not
  // be taken for a path on the base host.
  EXPECT_FALSE(base->Resolve("//elsewhere/x", nullptr));
}

TEST(RetryAfter, SecondsOrAnHttpDateCappedAtADay) {
  // A fixed time makes the date cases exact: 04:28:40 is 120 seconds after it.
  const auto now = std::chrono::system_clock::from_time_t(1798000000);  // 2026-12-23 04:26:40
  EXPECT_EQ(RetryAfterSeconds("120", now), 120);
  // Zero means no wait and -1 means an unreadable value, so the two must stay apart. A date
  // already past gives 0, not a negative number.
  EXPECT_EQ(RetryAfterSeconds("0", now), 0);
  EXPECT_EQ(RetryAfterSeconds("99999999999", now), 86400);
  EXPECT_EQ(RetryAfterSeconds("Wed, 23 Dec 2026 04:28:40 GMT", now), 120);
  EXPECT_EQ(RetryAfterSeconds("Wed, 23 Dec 2026 04:00:00 GMT", now), 0);
  // Years a clock's nanoseconds cannot hold: the cap, or no wait, never an overflow.
  EXPECT_EQ(RetryAfterSeconds("Wed, 21 Oct 0202 07:28:00 GMT", now), 0);
  EXPECT_EQ(RetryAfterSeconds("Wed, 21 Oct 202", now), -1);
  EXPECT_EQ(RetryAfterSeconds("Sat, 21 Oct 9999 07:28:00 GMT", now), 86400);
  EXPECT_EQ(RetryAfterSeconds("", now), -1);
  EXPECT_EQ(RetryAfterSeconds("-5", now), -1);
  EXPECT_EQ(RetryAfterSeconds("soon", now), -1);
}

TEST(RedirectTarget, StaysOnTheGivenHostAndNeverDropsTls) {
  struct Case {
    const char* given;
    const char* location;
    const char* to;  // empty: refused
  } cases[] = {
      {"http://example.com/a", "/b", "http://example.com:80/b"},
      {"http://example.com/a", "https://example.com/b", "https://example.com:443/b"},
      {"http://example.com/a", "http://cdn.example.com/b", "http://cdn.example.com:80/b"},
      {"http://Example.COM/a", "http://example.com:8080/b", "http://example.com:8080/b"},
      {"https://example.com/a", "http://example.com/b", ""},
      {"http://example.com/a", "http://elsewhere.net/b", ""},
      {"http://example.com/a", "http://badexample.com/b", ""},
      {"http://example.com/a", "http://example.com.evil.net/b", ""},
      {"http://127.0.0.1:1/a", "http://localhost:1/b", ""},
      {"http://0.0.1/a", "http://127.0.0.1/b", ""},
  };
  for (const Case& c : cases) {
    const auto given = HttpAddress::Parse(c.given);
    ASSERT_TRUE(given);
    std::string why;
    // On the first hop the address being left is the given one, so both arguments are the same.
    const auto next = RedirectTarget(*given, *given, c.location, &why);
    EXPECT_EQ(next ? next->ToString() : "", c.to) << c.given << " -> " << c.location;
    if (!next) {
      EXPECT_FALSE(why.empty());
    }
  }
  // A hop through a name under the given one does not widen what later hops may reach.
  const auto given = HttpAddress::Parse("https://example.com/");
  const auto cdn = HttpAddress::Parse("https://cdn.example.com/");
  EXPECT_FALSE(RedirectTarget(*given, *cdn, "https://other.cdn.net/", nullptr));
  // The host would be allowed here; the step from https down to http is what refuses it.
  EXPECT_FALSE(RedirectTarget(*given, *cdn, "http://cdn.example.com/", nullptr));
}

// A server that sends the status line and headers one byte every 50 ms, for ever.
class TricklingServer {
 public:
  // The port in the zeroed address is 0, so the system picks a free one and getsockname reads it
  // back. Listening starts before the thread does, so a client can connect even if accept has not
  // been reached yet.
  TricklingServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      const int peer = ::accept(listener_, nullptr, nullptr);
      // About 10000 bytes at 50 ms each last over eight minutes, and the blank line that ends the
      // headers is never sent, so a client cannot finish reading them within its limits.
      const std::string head = "HTTP/1.1 200 OK\r\nX-Slow: " + std::string(10000, 'x');
      for (std::size_t i = 0; i < head.size() && !stop_; ++i) {
        // Once the client has hung up, a plain send could raise SIGPIPE and end the whole test
        // program. With this flag it just fails, and the loop stops.
        if (::send(peer, &head[i], 1, MSG_NOSIGNAL) != 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      ::close(peer);
    });
  }
  ~TricklingServer() {
    // The order matters. The flag ends the sending loop, the shutdown wakes a thread still waiting
    // in accept, and the join comes before the close so that the thread never uses a closed
    // descriptor.
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  int Port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  // Written by the destructor and read by the server thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(HttpCallerTest, TheDeadlineHoldsWhileHeadersTrickleIn) {
  TricklingServer server;
  HttpLimits limits;
  // A byte arrives every 50 ms, so the limit on a single read never runs out. Only the total of
  // 400 ms can end the call, and the bound of 1500 ms below lies well under the read timeout.
  limits.readTimeout = std::chrono::milliseconds(3000);
  limits.totalTimeout = std::chrono::milliseconds(400);
  HttpCaller caller;
  const auto start = std::chrono::steady_clock::now();
  const HttpAnswer answer = caller.Send(
      "GET", *HttpAddress::Parse("http://127.0.0.1:" + std::to_string(server.Port()) + "/"), {}, {},
      limits);
  EXPECT_EQ(answer.kind, HttpAnswer::Kind::TimedOut) << answer.detail;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

// The new version tells this record from the default, and the emptied bannerId checks that an
// empty field from the server is kept and not filled from the default.
ApiInfor ServedRecord() {
  ApiInfor r = DefaultApiInfor();
  r.version = "2";
  r.admob.bannerId.clear();
  return r;
}

class ConfigServer : public ServicesTest {
 protected:
  static HttpLimits TestLimits() {
    HttpLimits limits;
    limits.connectTimeout = std::chrono::milliseconds(1000);
    limits.readTimeout = std::chrono::milliseconds(3000);
    // The total is shorter than the read timeout, so a trickling answer ends by the total. The
    // text "no whole answer within 1500 ms" expected below comes from this number.
    limits.totalTimeout = std::chrono::milliseconds(1500);
    return limits;
  }
  ConfigServer() {
    engine.scene.RegisterScene("empty", [](Scene&) {});
    port = stub.Start();
  }
  /// A new start of the app with the back end fetching from `path` of the stub.
  HttpRemoteConfig& Start(const std::string& path) {
    // The statics are cleared but the preferences of the engine are not, so what an earlier start
    // stored is there for this one.
    ResetServiceStatics();
    auto owned = std::make_unique<HttpRemoteConfig>(stub.Url(path), TestLimits());
    // Taken before the move: only the owning pointer changes hands, so the reference stays good as
    // long as this back end is installed.
    HttpRemoteConfig& backend = *owned;
    RemoteConfig::Install(std::move(owned));
    engine.scene.Load("empty");
    engine.scene.BeginLoad();
    BuildServices(engine.scene);
    engine.scene.EndLoad();
    return backend;
  }
  /// Frames, a little apart in real time, until the fetch has been answered; returns how many
  /// ran while it was in flight.
  int FramesUntilAnswered(HttpRemoteConfig& backend) {
    int inFlight = 0;
    // The fetch begins only after the dependency check has been answered, which takes frames.
    // Without these two the loop could see nothing in flight and end at once.
    runner.StepFrames(2);
    // With at least a millisecond a pass, the bound allows 3 seconds, twice the total timeout. A
    // fetch that never ends thus fails the test's checks and does not hang it.
    for (int i = 0; i < 3000 && backend.FetchInFlight(); ++i) {
      runner.Step();
      ++inFlight;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The answer is handed over during a frame, so further frames are needed before its log lines
    // and the stored record can be checked.
    runner.StepFrames(2);
    return inFlight;
  }

  ServiceStub stub{ServedRecord().ToJson()};
  int port = 0;
};

TEST_F(ConfigServer, AServedRecordIsStoredAndTakesEffectAtTheNextStart) {
  ASSERT_GT(port, 0);
  HttpRemoteConfig& backend = Start("/config");
  FramesUntilAnswered(backend);
  EXPECT_TRUE(log.Contains("remote-config: Fetch completed successfully!"));
  EXPECT_TRUE(log.Contains("remote-config: Remote data loaded and ready (last fetch time "));
  EXPECT_EQ(engine.prefs.ReadString("apiInfo"), ServedRecord().ToJson());
  EXPECT_EQ(API::Instance.Get()->apiInfor, DefaultApiInfor());
  EXPECT_EQ(log.WarningCount(), 0);
  // This start's own fetch gets HTTP 500, so the served record can only have come from the
  // preferences.
  Start("/config/500");
  EXPECT_EQ(API::Instance.Get()->apiInfor, ServedRecord());
}

TEST_F(ConfigServer, ARedirectToAnHttpAddressIsFollowed) {
  HttpRemoteConfig& backend = Start("/config/redirect");
  FramesUntilAnswered(backend);
  // The redirecting path carries no record itself, so the stored text shows that the second
  // address was fetched.
  EXPECT_EQ(engine.prefs.ReadString("apiInfo"), ServedRecord().ToJson());
}

TEST_F(ConfigServer, EveryHostileAnswerIsOneLineStoresNothingAndHoldsUpNoFrame) {
  struct Case {
    const char* path;
    // Expected inside the single line the back end logs; partLine is what the manager then reports
    // for the same failure.
    const char* backendLine;
    const char* partLine;
  } cases[] = {
      {"/config/garbage", "the answer is not a JSON object", "Fetch failed for unknown reason"},
      {"/config/huge", "the answer is over 65536 bytes", "Fetch failed for unknown reason"},
      {"/config/huge-chunked", "the answer is over 65536 bytes", "Fetch failed for unknown reason"},
      {"/config/slow", "no whole answer within 1500 ms", "Fetch failed for unknown reason"},
      {"/config/500", "HTTP 500", "Fetch failed for unknown reason"},
      {"/config/429", "HTTP 429, no fetch for 120 s", "Fetch throttled until "},
      {"/config/redirect-file", "redirect to an address that is not http(s)",
       "Fetch failed for unknown reason"},
      {"/config/redirect-host", "redirect to another host than 127.0.0.1",
       "Fetch failed for unknown reason"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared on each pass so that the check for "apiInfo" below speaks of this answer alone.
    engine.prefs.Clear();
    // The log is shared by all passes, so only lines from here on are counted.
    const std::size_t from = log.Lines().size();
    HttpRemoteConfig& backend = Start(c.path);
    const int framesWhileWaiting = FramesUntilAnswered(backend);
    std::vector<std::string> serverLines;
    for (std::size_t i = from; i < log.Lines().size(); ++i) {
      if (log.Lines()[i].starts_with("config-server: ")) serverLines.push_back(log.Lines()[i]);
    }
    ASSERT_EQ(serverLines.size(), 1u);
    EXPECT_NE(serverLines[0].find(c.backendLine), std::string::npos) << serverLines[0];
    EXPECT_TRUE(log.Contains("remote-config: Fetch encountered an error."));
    EXPECT_TRUE(log.Contains(std::string("remote-config: ") + c.partLine));
    EXPECT_FALSE(engine.prefs.Contains("apiInfo"));
    EXPECT_FALSE(RemoteConfigManager::IsFetchCompleted);
    if (std::string(c.path) == "/config/slow") {
      // Frames are about a millisecond apart, so the 1500 ms wait leaves room for far more than
      // 100. A fetch that blocked the main thread would leave only a handful.
      EXPECT_GT(framesWhileWaiting, 100) << "frames went on while the answer trickled";
    }
  }
}

TEST_F(ConfigServer, ABrokenRecordInAGoodAnswerIsNotStored) {
  HttpRemoteConfig& backend = Start("/config/broken");
  FramesUntilAnswered(backend);
  EXPECT_TRUE(log.Contains("remote-config: Fetch completed successfully!"));
  // The fetch itself succeeds, and the record is refused only when it is copied. That is why the
  // success line and the refusal both appear.
  EXPECT_EQ(Count("api: fetched \"androidApiInfor\" is refused"), 1);
  EXPECT_FALSE(engine.prefs.Contains("apiInfo"));
  Start("/config/empty");
  // The cast holds because Start has just installed a back end of this type.
  FramesUntilAnswered(*static_cast<HttpRemoteConfig*>(&RemoteConfig::Current()));
  EXPECT_FALSE(engine.prefs.Contains("apiInfo")) << "an empty value stores nothing";
}

TEST_F(ConfigServer, AThrottleHoldsLaterFetchesAwayFromTheServer) {
  HttpRemoteConfig& backend = Start("/config/429");
  FramesUntilAnswered(backend);
  EXPECT_EQ(stub.ConfigRequests(), 1);
  // The first answer asked for a pause of 120 s, which still stands. The second fetch reports the
  // throttle again but never reaches the stub, so the request count and the back end's own line
  // both stay at one.
  engine.scene.FindComponent<RemoteConfigManager>()->FetchData();
  runner.StepFrames(2);
  EXPECT_EQ(stub.ConfigRequests(), 1);
  EXPECT_EQ(Count("remote-config: Fetch throttled until "), 2);
  EXPECT_EQ(Count("config-server: "), 1);
}

TEST_F(ConfigServer, ABadAddressIsOneLineAndTheServiceIsNotUsed) {
  // The steps of Start are repeated here because that helper can only build addresses of the stub.
  ResetServiceStatics();
  RemoteConfig::Install(std::make_unique<HttpRemoteConfig>("file:///etc/passwd"));
  engine.scene.BeginLoad();
  BuildServices(engine.scene);
  engine.scene.EndLoad();
  runner.StepFrames(3);
  EXPECT_EQ(Count("config-server: the configuration address is refused"), 1);
  EXPECT_TRUE(log.Contains(
      "firebase: Could not resolve all Firebase dependencies: UnavailableInvalidAddress"));
  EXPECT_FALSE(FirebaseManager::IsInited);
}

TEST_F(ConfigServer, ExitDuringAHangingFetchDoesNotWaitOutTheTimeouts) {
  HttpLimits patient;
  // Limits this long make a destructor that waited for them miss the 5 second bound clearly.
  patient.readTimeout = std::chrono::milliseconds(30000);
  patient.totalTimeout = std::chrono::milliseconds(60000);
  auto backend = std::make_unique<HttpRemoteConfig>(stub.Url("/config/slow"), patient);
  // The back end is used without a scene, and the callback must not run, not even while the back
  // end is being destroyed.
  backend->Fetch(std::chrono::seconds(0), [](FetchOutcome) { ADD_FAILURE() << "no answer"; });
  // Waits up to about 2 seconds for the request to arrive, so that the destruction below meets a
  // fetch under way and not one that has yet to begin.
  for (int i = 0; i < 2000 && stub.ConfigRequests() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(stub.ConfigRequests(), 1);
  const auto start = std::chrono::steady_clock::now();
  backend.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
      << "well under the 30 s read timeout";
}

}  // namespace
}  // namespace bf::test
