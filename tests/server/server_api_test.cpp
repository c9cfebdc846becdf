// The server's endpoints over each store: the configuration record's versions, the events
// ingest with its caps, and a leaderboard that lists only replays that reproduce.

#include <string>

#include "platform/core/log.h"
#include "replay/autopilot_battle.h"
#include "server/server_fixture.h"
#include "services/api_infor.h"

namespace bf::test {
namespace {

using Json = nlohmann::json;

// Builds one event as a single line of JSON, since dump() without an indent writes no line breaks.
// The time is fixed, so equal arguments give equal bytes and a test can send the same event twice.
std::string Line(const std::string& name, int seq, const Json& params,
                 const std::string& session = "5e55") {
  return Json{{"name", name},
              {"params", params},
              {"time", "2026-12-25T05:00:00.000Z"},
              {"session", session},
              {"seq", seq}}
      .dump();
}

// Won stage-1 battles of the computer player, with their replays and result lines: the first
// `count` seeds that win, so a change of balance does not break the test.
struct Won {
  std::string replay;
  // The summary line of the same battle; the tests find "score=" in it to read or alter the score.
  std::string result;
};
// Plays stage 1 with seeds 1 to 40 and stops early once enough are won. The size check is an
// EXPECT, so a short list is still returned; callers assert the size before they index it.
std::vector<Won> WonBattles(std::size_t count) {
  SetLogToStderr(false);
  std::vector<Won> won;
  for (std::uint32_t seed = 1; seed <= 40 && won.size() < count; ++seed) {
    const AutopilotBattle battle = AutopilotBattle::Play(1, seed);
    if (battle.summary.outcome == "won")
      won.push_back({battle.recording.Write(), battle.summary.Line()});
  }
  EXPECT_EQ(won.size(), count) << "the computer player no longer wins stage 1 often enough";
  return won;
}

// Name, result and replay are independent arguments, so a test can pair a result with a replay
// that does not produce it.
std::string Score(const std::string& name, const std::string& result, const std::string& replay) {
  return Json{{"name", name}, {"result", result}, {"replay", replay}}.dump();
}

class ServerApi : public ServerTest {};

TEST_P(ServerApi, PublishesOnlyRecordsTheGameTakesAndRollsBack) {
  httplib::Client client = server_.Client();
  Json record = Json::parse(ApiInfor{}.ToJson());
  record["version"] = "1";
  record["admob"]["bannerId"] = "banner-one";

  auto noToken = client.Post("/api/config", Json{{"record", record}}.dump(), "application/json");
  ASSERT_TRUE(noToken);
  EXPECT_EQ(noToken->status, 401);
  // The wrong token is the right one with one character added, so a server that compared just the
  // prefix would fail here.
  httplib::Headers wrong = {{"Authorization", std::string("Bearer ") + kToken + "x"}};
  EXPECT_EQ(client.Post("/api/config", wrong, Json{{"record", record}}.dump(), "application/json")
                ->status,
            401);
  // The token is right this time, so the 422 is about the record itself. Nothing has been
  // published yet, which is why /config must still be an empty object afterwards.
  Json bad = record;
  bad["maxAdContentRating"] = 9;
  auto refused = Publish({{"record", bad}});
  EXPECT_EQ(refused->status, 422) << refused->body;
  EXPECT_EQ(GetJson("/config"), Json::object()) << "a refused record must not be served";

  EXPECT_EQ(Publish({{"record", record}, {"note", "first"}})->status, 201);
  record["version"] = "2";
  record["admob"]["bannerId"] = "";
  // The first publish sends the record as a nested object, this one as a string of JSON; both
  // forms must be taken.
  EXPECT_EQ(Publish({{"record", record.dump()}})->status, 201);
  // Asks the server afresh on each call. The record travels as JSON text inside a JSON field, so
  // it is parsed a second time here.
  const auto served = [&] {
    return ApiInfor::FromJson(GetJson("/config").value("androidApiInfor", std::string()));
  };
  ASSERT_TRUE(served());
  EXPECT_EQ(served()->version, "2");

  const Json versions = GetJson("/api/config/versions");
  ASSERT_EQ(versions.size(), 2u);
  // The list runs from newest to oldest: index 0 is version 2 and index 1 is the one with the note
  // "first".
  EXPECT_EQ(versions[0]["version"], 2);
  EXPECT_EQ(versions[1]["note"], "first");

  auto back =
      client.Post("/api/config/rollback", Operator(), R"({"version": 1})", "application/json");
  EXPECT_EQ(back->status, 201) << back->body;
  // Version 2 had blanked this id, so seeing it again shows that the contents of version 1 are
  // being served.
  EXPECT_EQ(served()->admob.bannerId, "banner-one");
  EXPECT_EQ(GetJson("/api/config/versions").size(), 3u) << "a rollback is a version of its own";
  EXPECT_EQ(
      client.Post("/api/config/rollback", Operator(), R"({"version": 99})", "application/json")
          ->status,
      404);
}

TEST_P(ServerApi, ShutsTheOperatorDoorWithoutAToken) {
  ServerProcess open;
  // The last argument starts this server without an operator token. Even the right header then
  // gets 403, not the 401 of a wrong token, while the health endpoint still answers.
  StartServer(open, {"--port", "0"}, false);
  auto r = open.Client().Get("/api/admin/figures", Operator());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 403);
  EXPECT_EQ(open.Client().Get("/api/health")->body, R"({"ok":true})");
}

class CappedEvents : public ServerTest {
 protected:
  // Set in the constructor because SetUp hands extraArgs_ to the server it starts.
  CappedEvents() { extraArgs_ = {"--events-per-minute", "40"}; }
};

TEST_P(CappedEvents, KeepsEachLineOnceRefusesBadLinesAndCapsAClient) {
  // Five lines: 1 to 3 are good, 4 has an unknown name and 5 gives Count as text instead of a
  // number. So 3 are stored and 2 rejected, with faults numbered by line from 1.
  const std::string batch =
      Line("PlayCount", 1, Json::array({{{"name", "Count"}, {"int", 1}}})) + "\n" +
      Line("PlayerLevel", 2, Json::array({{{"name", "Level7"}, {"text", "1"}}})) + "\n" +
      Line("Player Level 8", 3, Json::array()) + "\n" + Line("Teleport", 4, Json::array()) + "\n" +
      Line("PlayCount", 5, Json::array({{{"name", "Count"}, {"text", "1"}}})) + "\n";
  auto first = PostJson("/api/events", batch);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  const Json answer = Json::parse(first->body);
  EXPECT_EQ(answer["stored"], 3);
  EXPECT_EQ(answer["rejected"], 2);
  EXPECT_EQ(answer["faults"][0], "line 4: unknown event name");
  EXPECT_EQ(answer["faults"][1], "line 5: parameter \"Count\" has the wrong type");

  // The answer was lost and the game sends the batch again, with one line more.
  auto again = PostJson(
      "/api/events", batch + Line("PlayCount", 6, Json::array({{{"name", "Count"}, {"int", 2}}})));
  // Of the six lines sent, three are already stored, two are bad again and one is new, which
  // brings the store to 3 + 1 = 4.
  EXPECT_EQ(Json::parse(again->body)["stored"], 1);
  EXPECT_EQ(Json::parse(again->body)["duplicates"], 3);
  EXPECT_EQ(StoredEvents(), 4);

  std::string many;
  // The client has sent 5 + 6 = 11 lines, and 30 more make 41, one over the cap of 40. Rejected
  // and repeated lines must count for this: the 4 stored ones plus 30 would stay below it.
  for (int seq = 100; seq < 130; ++seq) many += Line("Player Level 2", seq, Json::array()) + "\n";
  auto capped = PostJson("/api/events", many);
  EXPECT_EQ(capped->status, 429);
  EXPECT_TRUE(capped->has_header("Retry-After"));
  EXPECT_EQ(StoredEvents(), 4) << "a capped batch stores nothing";
}

TEST_P(ServerApi, ListsOnlyScoresWhoseReplaysReproduce) {
  const std::vector<Won> won = WonBattles(3);
  ASSERT_EQ(won.size(), 3u);
  // Ann's better battle is her entry.
  const bool firstBetter = std::stoll(won[0].result.substr(won[0].result.find("score=") + 6)) >=
                           std::stoll(won[1].result.substr(won[1].result.find("score=") + 6));
  const Won& best = won[firstBetter ? 0 : 1];
  const Won& other = won[firstBetter ? 1 : 0];
  const Won& third = won[2];
  httplib::Client client = server_.Client();
  std::vector<std::pair<std::int64_t, std::string>> expected;
  // Remembers the id with the status it should settle to. The statuses are checked after all
  // submissions, because a score may still be pending when the answer arrives.
  const auto submit = [&](const std::string& body, const std::string& settles) {
    auto r = PostJson("/api/scores", body);
    EXPECT_TRUE(r && (r->status == 202 || r->status == 200)) << (r ? r->body : "no answer");
    if (r) expected.emplace_back(Json::parse(r->body).value("id", 0), settles);
  };
  submit(Score("Ann", best.result, best.replay), "verified");
  submit(Score("Ann", other.result, other.replay), "verified");
  std::string forged = third.result;
  // Puts a 9 in front of the digits, so 1200 would become 91200, while the replay still yields the
  // real score.
  forged.replace(forged.find("score="), 6, "score=9");
  submit(Score("Bob", forged, third.replay), "refused");
  std::string edited = best.replay;
  // Index at + 6 is the digit after "Fire1=". Every pass removes one match, so the loop ends.
  for (std::size_t at; (at = edited.find("Fire1=1")) != std::string::npos;) edited[at + 6] = '0';
  submit(Score("Cy", best.result, edited), "refused");
  std::string oldBuild = best.replay;
  // Swaps the text between "build " and the end of that line. A replay of another build settles as
  // unverified, not as refused.
  oldBuild.replace(oldBuild.find("build ") + 6,
                   oldBuild.find('\n', oldBuild.find("build ")) - oldBuild.find("build ") - 6,
                   "0.0-00000000");
  submit(Score("Dee", best.result, oldBuild), "unverified");

  auto twice = PostJson("/api/scores", Score("Ann", best.result, best.replay));
  EXPECT_EQ(twice->status, 200);
  EXPECT_EQ(Json::parse(twice->body)["id"], expected[0].first) << "one replay is one score";
  // The same replay under another name is a conflict, whereas Ann's own repeat returned her first
  // id with 200.
  EXPECT_EQ(PostJson("/api/scores", Score("Eve", best.result, best.replay))->status, 409);

  for (const auto& [id, settles] : expected)
    EXPECT_EQ(SettledStatus(id), settles) << "score " << id;
  const Json board = GetJson("/api/leaderboard?stage=1");
  // Ann has two verified scores but gets one row, holding the better.
  ASSERT_EQ(board.size(), 1u) << board.dump();
  EXPECT_EQ(board[0]["name"], "Ann");
  EXPECT_EQ(board[0]["verified"], true);
  EXPECT_EQ(board[0]["score"], std::stoll(best.result.substr(best.result.find("score=") + 6)));
  const Json withOthers = GetJson("/api/leaderboard?stage=1&all=1");
  // The all=1 list adds Dee's unverified score; the refused ones of Bob and Cy stay out.
  ASSERT_EQ(withOthers.size(), 2u);
  EXPECT_EQ(withOthers[1]["name"], "Dee");
  EXPECT_EQ(withOthers[1]["verified"], false);
  EXPECT_EQ(GetJson("/api/leaderboard?stage=2"), Json::array());
  EXPECT_EQ(GetJson("/api/leaderboard"), board)
      << "one stage played: the overall board is the same";
}

// Two processes behind one store, as behind a load balancer: each takes jobs the other has not,
// and both answer from the same board.
TEST_P(ServerApi, TwoServersShareOneStoreAndSettleEveryScoreOnce) {
  ServerProcess second;
  // Uses the same store arguments as server_. Being local, this process stops before the fixture
  // removes the store.
  StartServer(second);
  const std::vector<Won> won = WonBattles(3);
  ASSERT_EQ(won.size(), 3u);
  std::vector<std::int64_t> ids;
  for (std::size_t i = 0; i < won.size(); ++i) {
    std::string edited = won[i].replay;
    for (std::size_t at; (at = edited.find("Fire1=1")) != std::string::npos;) edited[at + 6] = '0';
    const std::string names[] = {"Ann", "Bob", "Cy"};
    for (const std::string& replay : {won[i].replay, edited}) {
      // An even count of ids means the genuine replay, sent to server_; an odd one means the
      // edited replay, sent to the second. Each process thus receives three of the six.
      httplib::Client client = (ids.size() % 2 ? second : server_).Client();
      auto r =
          client.Post("/api/scores", Score(names[i], won[i].result, replay), "application/json");
      ASSERT_TRUE(r && r->status == 202) << (r ? r->body : "no answer");
      ids.push_back(Json::parse(r->body)["id"].get<std::int64_t>());
    }
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Asks server_ about all six ids, including the three that the second process received.
    EXPECT_EQ(SettledStatus(ids[i]), i % 2 ? "refused" : "verified") << "score " << ids[i];
  }
  const Json board = GetJson("/api/leaderboard?stage=1");
  EXPECT_EQ(board.size(), 3u);
  auto fromSecond = second.Client().Get("/api/leaderboard?stage=1");
  ASSERT_TRUE(fromSecond);
  EXPECT_EQ(Json::parse(fromSecond->body), board);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerApi, ::testing::Values(Store::Sqlite, Store::Postgres),
                         StoreName);
INSTANTIATE_TEST_SUITE_P(Stores, CappedEvents, ::testing::Values(Store::Sqlite, Store::Postgres),
                         StoreName);

}  // namespace
}  // namespace bf::test
