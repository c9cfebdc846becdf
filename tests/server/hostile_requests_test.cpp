// Requests no game sends, one table for every endpoint: each gets one refusal, the server
// goes on serving, and nothing of any of them is kept.

#include <string>

#include "replay/battle_session.h"
#include "replay/replay_file.h"
#include "server/server_fixture.h"

namespace bf::test {
namespace {

using Json = nlohmann::json;

// One row of the table: the request to send and the status it must get. A row with status 200 is a
// request that is answered normally but must store nothing.
struct Hostile {
  const char* name;
  const char* method;
  std::string path;
  std::string body;
  int status;
  // Sends the operator's headers, so that the answer is about the body and not a 401 for the
  // missing token.
  bool asOperator = false;
};

// A replay of this build and map, `frames` long, with no input at all.
std::string EmptyReplay(long frames) {
  // Build and map hash are the real ones, so a refusal can't be put down to either. The frame
  // count is just a number set after one still input, which lets a replay claim a million frames
  // in a very short text.
  ReplayFile file;
  file.build = BattleSession::Build();
  file.stage = 1;
  EXPECT_TRUE(BattleSession::MapHash(1, file.mapHash));
  ReplayInputs still;
  still.frameTime = file.frameTime;
  file.Append(0, still);
  file.frames = frames;
  return file.Write();
}

// Depth 3 gives [[[]]]. The brackets balance, so the text is valid JSON and its depth is the only
// thing wrong with it.
std::string Deep(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// dump() escapes line breaks and control characters, so even a garbage replay arrives inside
// well-formed JSON.
std::string Submission(const std::string& name, const std::string& result,
                       const std::string& replay) {
  return Json{{"name", name}, {"result", result}, {"replay", replay}}.dump();
}

// The rows below are cut from this line, so its layout matters: substr(15) drops "result: stage=1"
// to put another stage in front, and another row ends it before " field=".
const std::string kWon =
    "result: stage=1 outcome=won time=80.000 score=2000 lives=3 kills=20 gifts=1 "
    "field=0123456789abcdef";

std::vector<Hostile> Table() {
  const std::string shortReplay = EmptyReplay(600);
  std::string lostLine = kWon;
  lostLine.replace(lostLine.find("won"), 3, "lost");
  std::string manyLines;
  // Each line is about 73 bytes, so all 600 stay under 44 kB, far below the 9 MiB row: here the
  // number of lines is at fault, not the size.
  for (int i = 1; i <= 600; ++i) {
    manyLines += Json{{"name", "Player Level 1"},
                      {"params", Json::array()},
                      {"time", "t"},
                      {"session", "s"},
                      {"seq", i}}
                     .dump() +
                 "\n";
  }
  std::string binary;
  // 7919 is odd, so every 256 steps run through all byte values once, starting 0, 239, 222. The
  // bytes look random but are the same in each run.
  for (int i = 0; i < 2000; ++i) binary += static_cast<char>((i * 7919) % 256);
  // Rows built with Submission spoil one of its three parts and keep the usual name, result line
  // or replay for the others, so the status can be traced to that part. In the row of another
  // stage, the result line says stage 2 while the replay was made for stage 1.
  return {
      {"events: larger than any batch", "POST", "/api/events", std::string(9 << 20, 'a'), 413},
      {"events: more lines than a batch holds", "POST", "/api/events", manyLines, 413},
      {"events: binary", "POST", "/api/events", binary, 400},
      {"events: nested a hundred thousand deep", "POST", "/api/events", Deep(100000), 400},
      {"events: empty", "POST", "/api/events", "", 400},
      {"events: lines of the wrong types", "POST", "/api/events",
       R"({"name": 5, "params": {}, "time": [], "session": null, "seq": -1})", 200},
      {"scores: not JSON", "POST", "/api/scores", "name=Ann&score=99999", 400},
      {"scores: a list", "POST", "/api/scores", "[1, 2, 3]", 400},
      {"scores: nested a hundred thousand deep", "POST", "/api/scores", Deep(100000), 400},
      {"scores: a number for a name", "POST", "/api/scores",
       Json{{"name", 7}, {"result", kWon}, {"replay", shortReplay}}.dump(), 400},
      {"scores: markup for a name", "POST", "/api/scores",
       Submission("<script>x</script>", kWon, shortReplay), 400},
      {"scores: a result line of garbage", "POST", "/api/scores",
       Submission("Ann", "result: stage=1 score=" + std::string(300, '9'), shortReplay), 400},
      {"scores: a result line that ends before field=", "POST", "/api/scores",
       Submission("Ann", kWon.substr(0, kWon.find(" field=")), shortReplay), 400},
      {"scores: a lost battle", "POST", "/api/scores", Submission("Ann", lostLine, shortReplay),
       422},
      {"scores: a replay of garbage", "POST", "/api/scores",
       Submission("Ann", kWon, "brickfire replay 1\nbuild x\n\x01\x02"), 400},
      {"scores: a replay of a million frames", "POST", "/api/scores",
       Submission("Ann", kWon, EmptyReplay(1'000'000)), 413},
      {"scores: a replay that would never end", "POST", "/api/scores",
       Submission("Ann", kWon, EmptyReplay(ReplayFile::kMaxFrames)), 413},
      {"scores: a replay of five megabytes", "POST", "/api/scores",
       Submission("Ann", kWon, shortReplay + std::string(5 << 20, '#')), 400},
      {"scores: a replay of another stage", "POST", "/api/scores",
       Submission("Ann", "result: stage=2" + kWon.substr(15), shortReplay), 422},
      {"config: a record of the wrong types", "POST", "/api/config",
       R"({"record": {"version": 3, "admob": []}})", 422, true},
      {"config: a record past its size", "POST", "/api/config",
       Json{{"record", Json{{"version", std::string(100000, 'v')}}}}.dump(), 422, true},
      {"config: not JSON", "POST", "/api/config", "{{{{", 400, true},
      {"config: a rollback to a text", "POST", "/api/config/rollback", R"({"version": "1"})", 400,
       true},
      {"config: publishing without the token", "POST", "/api/config",
       R"({"record": {"version": "9"}})", 401},
      {"figures without the token", "GET", "/api/admin/figures", "", 401},
      {"leaderboard: a stage of letters", "GET", "/api/leaderboard?stage=abc", "", 400},
      {"leaderboard: stage 101", "GET", "/api/leaderboard?stage=101", "", 400},
      {"leaderboard: a stage past any integer", "GET",
       "/api/leaderboard?stage=99999999999999999999", "", 400},
      {"leaderboard: no entries asked for", "GET", "/api/leaderboard?limit=0", "", 400},
      {"scores: an id past any score", "GET", "/api/scores/999999999999999", "", 404},
      {"scores: an id of letters", "GET", "/api/scores/abc", "", 404},
      {"a path that is not there", "GET", "/../../etc/passwd", "", 404},
  };
}

class HostileRequests : public ServerTest {};

// All rows go to one server, one after another, so damage done by an early request can still show
// in a later one.
TEST_P(HostileRequests, EachIsOneRefusalAndNothingIsKept) {
  httplib::Client client = server_.Client();
  for (const Hostile& h : Table()) {
    SCOPED_TRACE(h.name);
    httplib::Headers headers;
    if (h.asOperator) headers = Operator();
    // The method is made a std::string because == on two char pointers would compare addresses. A
    // GET row's body is not sent.
    httplib::Result r = std::string(h.method) == "GET"
                            ? client.Get(h.path.c_str(), headers)
                            : client.Post(h.path.c_str(), headers, h.body, "application/json");
    // Without an answer there is no response to look into, so the test has to stop here.
    ASSERT_TRUE(r) << "no answer";
    EXPECT_EQ(r->status, h.status) << r->body.substr(0, 300);
    // With exceptions off, a body that is not JSON becomes a discarded value. That is no object,
    // so the check below fails under the row's name instead of throwing.
    const Json answer = Json::parse(r->body, nullptr, false);
    if (h.status != 200) {
      EXPECT_TRUE(answer.is_object() && answer.contains("error")) << r->body.substr(0, 300);
    } else {
      // The default of -1 keeps an answer without "stored" from passing as 0.
      EXPECT_EQ(answer.value("stored", -1), 0);
    }
    // Asked after every row, so that a server brought down by a request is pinned to that row.
    auto health = client.Get("/api/health");
    ASSERT_TRUE(health && health->status == 200) << "the server stopped serving";
  }
  EXPECT_TRUE(server_.Running());
  // Looked at once the whole table has run: a row that got the right status but still left
  // something in the store is caught here.
  EXPECT_EQ(StoredEvents(), 0);
  EXPECT_EQ(GetJson("/api/leaderboard?all=1"), Json::array());
  EXPECT_EQ(GetJson("/api/config/versions"), Json::array());
  EXPECT_EQ(GetJson("/api/scores/1", 404).value("error", ""), "no such score");
}

// Both stores run the same table, so statuses and what is kept must not depend on the database.
INSTANTIATE_TEST_SUITE_P(Stores, HostileRequests, ::testing::Values(Store::Sqlite, Store::Postgres),
                         StoreName);

}  // namespace
}  // namespace bf::test
