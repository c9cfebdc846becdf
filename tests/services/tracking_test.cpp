// Event tracking: the parameter table, the facade and its provider, the analytics client's
// file and its upload.

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "service_stub/service_stub.h"
#include "services/analytics_client.h"
#include "services/analytics_uploader.h"
#include "services/firebase_demo.h"
#include "services/firebase_tracking.h"
#include "services/tracking_manager.h"
#include "services_fixture.h"

namespace bf::test {
namespace {

using Json = nlohmann::json;

// Parses each line as a JSON value of its own. A file that does not exist yields an empty vector,
// because getline fails at once, so the tests can use emptiness to show that nothing was recorded.
// A malformed line throws from parse and ends the test.
std::vector<Json> ReadLines(const std::string& path) {
  std::vector<Json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(Json::parse(line));
  return lines;
}

// Integers widen to 64 bits and floats to double, while a bool has no type of its own and becomes
// the text "true" or "false". The float case uses 0.5, which both widths hold exactly, so the
// comparison needs no tolerance.
TEST(ParseParameterTest, EachKindBecomesItsAnalyticsType) {
  enum class Colour { Red };
  (void)Colour::Red;
  struct Case {
    TrackingValue value;
    AnalyticsParameter expected;
  } cases[] = {
      {std::string("text"), {"p", std::string("text")}},
      {std::int32_t{-5}, {"p", std::int64_t{-5}}},
      {0.5f, {"p", 0.5}},
      {0.25, {"p", 0.25}},
      {std::int64_t{1} << 40, {"p", std::int64_t{1} << 40}},
      {true, {"p", std::string("true")}},
      {false, {"p", std::string("false")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirebaseTracking::ParseParameter("p", c.value), c.expected) << c.value.index();
  }
}

class Tracking : public ServicesTest {
 protected:
  // The base class has already made the engine, and a new engine drops the installed client, so
  // Install has to come here and not earlier. The instance is read only after the scene has loaded
  // and run one frame.
  Tracking() {
    AnalyticsClient::Install(std::make_unique<AnalyticsClient>(folder.Path(), options));
    engine.scene.BeginLoad();
    engine.scene.CreateObject("Tracking").Add<TrackingManager>();
    engine.scene.EndLoad();
    runner.StepFrames(1);
    tracking = TrackingManager::Instance.Get();
  }
  std::vector<Json> Events() const { return ReadLines(folder.File("events.jsonl")); }

  TempFolder folder;
  AnalyticsClient::Options options;
  TrackingManager* tracking = nullptr;
};

// The facade checks IsInited on each call: the first two events are lost without a warning and are
// not replayed once the flag is set, which leaves exactly the three later ones. A call without
// parameters and one with an empty list both record an empty array.
TEST_F(Tracking, TheFacadeDropsEventsUntilTheServiceIsReady) {
  ASSERT_NE(tracking, nullptr);
  tracking->TrackEvent("Event1");
  tracking->TrackEvent("Event1", {{"pram1", std::int32_t{1}}});
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(log.WarningCount(), 0);
  FirebaseManager::IsInited = true;
  tracking->TrackEvent("Event1");
  tracking->TrackEvent("Event1", {{"pram1", std::int32_t{1}}, {"pram2", std::string("12.5")}});
  tracking->TrackEvent("Event1", {});
  const auto events = Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["name"], "Event1");
  EXPECT_EQ(events[0]["params"], Json::array());
  EXPECT_EQ(events[1]["params"], Json::parse(R"([{"name":"pram1","int":1},
                                                {"name":"pram2","text":"12.5"}])"));
  EXPECT_EQ(events[2]["params"], Json::array());
}

// The good parameter stands before the empty one, so a facade that wrote as it converted would
// leave a partial event behind. Nothing may be written until each parameter has a value.
TEST_F(Tracking, AParameterWithoutAValueStopsTheWholeEvent) {
  FirebaseManager::IsInited = true;
  tracking->TrackEvent("Event1", {{"good", std::int32_t{1}}, {"empty", std::monostate{}}});
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(Count("tracking: event \"Event1\": parameter \"empty\" has no value"), 1);
}

// These calls go straight to the client, past the facade and its IsInited check.
TEST_F(Tracking, TheGamesOwnEventsAreRecordedWithoutTheServiceAndCarryNothingPersonal) {
  ASSERT_FALSE(FirebaseManager::IsInited);
  AnalyticsClient& client = AnalyticsClient::Current();
  client.LogEvent("PlayCount", "Count", std::int64_t{1});
  client.LogEvent("PlayerLevel", "Level12", "1");
  client.LogEvent("Player Level 8");
  const auto events = Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["params"], Json::parse(R"([{"name":"Count","int":1}])"));
  EXPECT_EQ(events[1]["params"], Json::parse(R"([{"name":"Level12","text":"1"}])"));
  EXPECT_EQ(events[2]["name"], "Player Level 8");
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Json& e = events[i];
    std::vector<std::string> keys;
    for (const auto& [key, value] : e.items()) keys.push_back(key);
    // The JSON library keeps object keys sorted, so this list is alphabetical and not in writing
    // order. The match is exact: a field added to the record fails here until it is listed.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "params", "seq", "session", "time"}));
    EXPECT_EQ(e["session"], client.SessionId());
    // Sequence numbers start at 1 within a client, so the event at index 0 carries 1.
    EXPECT_EQ(e["seq"], i + 1);
    EXPECT_EQ(e["time"].get<std::string>().size(), 24u) << e["time"];
  }
  EXPECT_EQ(client.SessionId().size(), 32u);
  EXPECT_NE(AnalyticsClient(folder.Path(), {}).SessionId(), client.SessionId())
      << "a new id each run";
}

TEST_F(Tracking, TheStoredSwitchTurnsRecordingOff) {
  EXPECT_TRUE(AnalyticsClient::IsRecordingOn());
  EXPECT_FALSE(AnalyticsClient::ToggleRecording());
  // The fallback passed is 1, so reading 0 proves that the toggle stored the value.
  EXPECT_EQ(engine.prefs.ReadInt(AnalyticsClient::kRecordingKey, 1), 0);
  AnalyticsClient::Current().LogEvent("PlayCount", "Count", std::int64_t{2});
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(AnalyticsClient::ToggleRecording());
  AnalyticsClient::Current().LogEvent("PlayCount", "Count", std::int64_t{3});
  // Only the event with count 3 is there: the one logged while recording was off was dropped, not
  // queued.
  EXPECT_EQ(Events().size(), 1u);
}

// Each line takes over 100 bytes, as the session id and time alone make up 56, so 60 events exceed
// 6000 bytes while the two files may hold 2000 together. The switch therefore happens several
// times, and each past file replaces the one before it.
TEST_F(Tracking, ThePastFileIsKeptOnceWhenTheCapIsReached) {
  AnalyticsClient::Options small;
  small.maxFileBytes = 1000;
  AnalyticsClient client(folder.Path(), small);
  for (int i = 0; i < 60; ++i) client.LogEvent("PlayerLevel", "Level" + std::to_string(i), "1");
  namespace fs = std::filesystem;
  EXPECT_LE(fs::file_size(folder.File("events.jsonl")), 1000u);
  EXPECT_LE(fs::file_size(folder.File("events.1.jsonl")), 1000u);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++files;
  EXPECT_EQ(files, 2u);
  const auto current = Events();
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(current.back()["params"][0]["name"], "Level59");
  // The sequence runs on across the switch: if the past file ends with 54, the current one must
  // begin with 55.
  EXPECT_EQ(ReadLines(folder.File("events.1.jsonl")).back()["seq"].get<int>() + 1,
            current.front()["seq"].get<int>())
      << "no line lost between the two files";
}

// Opening a FIFO for writing normally blocks until a reader appears, so a client that opened the
// path blindly would hang the test. For the same reason the test never reads the file back.
TEST_F(Tracking, AnEventsFileThatIsNoFileIsToldOnceAndHoldsNothingUp) {
  ASSERT_EQ(::mkfifo(folder.File("events.jsonl").c_str(), 0600), 0);
  AnalyticsClient& client = AnalyticsClient::Current();
  for (int i = 0; i < 3; ++i) client.LogEvent("PlayCount", "Count", std::int64_t{i});
  EXPECT_EQ(Count("analytics: could not append to"), 1);
  EXPECT_EQ(log.WarningCount(), 1);
}

TEST_F(Tracking, TheTestScreenSendsItsTwoEventsAndShowsTheStoredRecord) {
  FirebaseManager::IsInited = true;
  FirebaseDemo& demo = engine.scene.CreateObject("Demo").Add<FirebaseDemo>();
  runner.RunFor(1.5);
  demo.LogEvent1();
  demo.LogEvent2();
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["name"], "Event1");
  EXPECT_EQ(events[1]["params"][0], Json::parse(R"({"name":"pram1","int":1})"));
  EXPECT_EQ(events[1]["params"][1]["name"], "pram2");
  // The second parameter is the engine's time as text. No frame runs between the event and this
  // check, so the clock still shows the same time, and the tolerance covers rounding in the text.
  EXPECT_NEAR(std::stod(events[1]["params"][1]["text"].get<std::string>()), engine.clock.Time(),
              1e-5);
  engine.prefs.WriteString("apiInfo", "{}");
  demo.ShowApiData();
  EXPECT_EQ(log.Lines().back(), "firebase-demo: data:{}");
  demo.FetchData();  // no RemoteConfigManager in this scene: nothing happens
}

class Upload : public ServicesTest {
 protected:
  Upload() { port = stub.Start(); }
  // The path chooses the stub's answer: "/events" accepts, "/events/500" refuses with HTTP 500.
  // Waits between attempts start at 20 ms and are capped at 100 ms, so tests that need several
  // failures stay short.
  std::unique_ptr<AnalyticsUploader> Uploader(const std::string& path) {
    AnalyticsUploader::Options quick;
    quick.batchLines = 3;
    quick.firstBackOffSeconds = 0.02;
    quick.maxBackOffSeconds = 0.1;
    return std::make_unique<AnalyticsUploader>(stub.Url(path), folder.Path(), quick);
  }
  // Sleeps at least 5 seconds in total before giving up, and asks once more at the end so that a
  // success during the last sleep still counts.
  bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  }
  ServiceStub stub{"{}"};
  int port = 0;
  TempFolder folder;
};

// Seven lines at three a batch need at least 3 + 3 + 1. The count may be higher, since a batch can
// leave before the later lines are added. The two refused batches are sent again, and the order of
// the lines must survive that.
TEST_F(Upload, LinesArriveInBatchesAndAFailedUploadLosesNone) {
  ASSERT_GT(port, 0);
  stub.FailNextBatches(2);
  auto uploader = Uploader("/events");
  std::vector<std::string> sent;
  for (int i = 0; i < 7; ++i) {
    sent.push_back("{\"seq\":" + std::to_string(i) + "}");
    uploader->Add(sent.back());
  }
  ASSERT_TRUE(WaitFor([&] { return uploader->SentCount() == 7; }));
  EXPECT_EQ(stub.ReceivedLines(), sent);
  EXPECT_EQ(uploader->FailedAttempts(), 2);
  EXPECT_EQ(stub.BatchesRefused(), 2);
  EXPECT_GE(stub.BatchesAccepted(), 3) << "at most three lines a batch";
  EXPECT_FALSE(uploader->TakeFailureNote().empty());
  EXPECT_TRUE(uploader->TakeFailureNote().empty()) << "told once";
}

// Destroying the first uploader leaves its unsent lines in the outbox file, and the second picks
// them up from the same folder, in order. Once all is delivered, stopping leaves no outbox behind.
TEST_F(Upload, WhatIsNotSentWhenItStopsIsSentByTheNextRun) {
  auto refused = Uploader("/events/500");
  refused->Add("{\"a\":1}");
  refused->Add("{\"b\":2}");
  ASSERT_TRUE(WaitFor([&] { return refused->FailedAttempts() >= 2; }));
  refused.reset();
  EXPECT_TRUE(std::filesystem::exists(folder.File(AnalyticsUploader::kOutboxFileName)));
  auto next = Uploader("/events");
  ASSERT_TRUE(WaitFor([&] { return next->SentCount() == 2; }));
  EXPECT_EQ(stub.ReceivedLines(), (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
  next.reset();
  EXPECT_FALSE(std::filesystem::exists(folder.File(AnalyticsUploader::kOutboxFileName)));
}

TEST_F(Upload, AnOutboxThatIsNoFileOrTooLargeIsToldAndNotRead) {
  const std::string outbox = folder.File(AnalyticsUploader::kOutboxFileName);
  std::filesystem::create_symlink("/dev/zero", outbox);  // read whole, it never ends
  // Making and at once destroying the uploader covers both the read at the start and any write at
  // the stop.
  Uploader("/events").reset();
  EXPECT_EQ(Count("symbolic link"), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(outbox)) << "not replaced either";
  std::filesystem::remove(outbox);
  // The temporary stream closes at the end of this statement, so all 9 MiB are on disk before the
  // next uploader looks at the file.
  std::ofstream(outbox) << std::string(9 << 20, 'x');
  EXPECT_EQ(Uploader("/events")->QueuedCount(), 0u);
  EXPECT_EQ(Count("larger than"), 1);
}

TEST_F(Upload, AFailedUploadIsToldWhenItHappensOnceForEachKind) {
  AnalyticsClient::Options options;
  options.uploadUrl = stub.Url("/events/500");
  AnalyticsClient client(folder.Path(), options);
  client.LogEvent("PlayCount", "Count", std::int64_t{1});
  ASSERT_TRUE(WaitFor([&] { return client.Uploader()->FailedAttempts() >= 1; }));
  // Poll is what brings the uploader's failure into the log. The second failure is of the same
  // kind, so polling again adds no line.
  client.Poll();  // no later event needed
  EXPECT_EQ(Count("failed (HTTP 500)"), 1);
  ASSERT_TRUE(WaitFor([&] { return client.Uploader()->FailedAttempts() >= 2; }));
  client.Poll();
  EXPECT_EQ(Count("upload to"), 1);
}

TEST_F(Upload, TheClientHandsEachRecordedLineToItsUploader) {
  AnalyticsClient::Options options;
  options.uploadUrl = stub.Url("/events");
  AnalyticsClient client(folder.Path(), options);
  ASSERT_NE(client.Uploader(), nullptr);
  client.LogEvent("PlayCount", "Count", std::int64_t{4});
  ASSERT_TRUE(WaitFor([&] { return stub.ReceivedLines().size() == 1; }));
  EXPECT_EQ(Json::parse(stub.ReceivedLines()[0])["name"], "PlayCount");
  AnalyticsClient::Options bad;
  bad.uploadUrl = "ftp://example.com/events";
  AnalyticsClient refused(folder.Path(), bad);
  // The refusal is logged while the client is being constructed, before any event.
  EXPECT_EQ(Count("analytics: the upload address is refused"), 1);
}

}  // namespace
}  // namespace bf::test
