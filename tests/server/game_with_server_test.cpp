// The game and the server together: the game binary started against a server of the test's
// own, over each store.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "server/server_fixture.h"
#include "services/api_infor.h"

namespace bf::test {
namespace {

using Json = nlohmann::json;

std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

class GameWithServer : public ServerTest {};

TEST_P(GameWithServer, TakesTheRecordSendsEventsOnceAndGetsAWonBattleVerified) {
  ApiInfor record;
  record.version = "42";
  record.admob.bannerId = "operator-banner";
  ASSERT_EQ(Publish({{"record", Json::parse(record.ToJson())}})->status, 201);

  TempFolder data;
  const std::vector<std::string> services = {"--data-dir",      data.Path(),
                                             "--config-url",    server_.Url("/config"),
                                             "--analytics-url", server_.Url("/api/events"),
                                             "--stage",         "1"};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), services.begin(), services.end());
    return more;
  };
  const auto stored = [&] {
    std::ifstream in(data.Path() + "/prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find("operator-banner") != std::string::npos;
  };
  // The answer has to come while the game runs, and a headless run is over in a fraction of a
  // second, sooner than a busy store answers: the game runs in its (dummy) window for real
  // seconds instead, longer each time, until the record is stored.
  GameRun run;
  for (int seconds = 2; seconds <= 32 && !stored(); seconds *= 2) {
    run = RunGame(with({"--seconds", std::to_string(seconds)}));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("banner id: operator-banner"), std::string::npos)
        << "a fetched record waits for the next start";
  }
  ASSERT_TRUE(stored()) << run.output;
  const GameRun next = RunGame(with({"--headless", "--seconds", "4"}));
  ASSERT_EQ(next.status, 0) << next.output;
  EXPECT_NE(next.output.find("banner id: operator-banner"), std::string::npos) << next.output;

  // Every line the game wrote reached the server once, or waits in its outbox (a line whose
  // answer was cut at exit may be both: it is sent again and the server keeps it once).
  const std::vector<std::string> written = LinesOf(data.Path() + "/events.jsonl");
  const std::vector<std::string> waiting = LinesOf(data.Path() + "/events.outbox.jsonl");
  ASSERT_FALSE(written.empty());
  const auto kept = StoredEvents();
  EXPECT_LE(kept, static_cast<std::int64_t>(written.size()));
  EXPECT_GE(kept + static_cast<std::int64_t>(waiting.size()),
            static_cast<std::int64_t>(written.size()));

  // The computer player wins stage 1 with one of its first seeds, and sends the battle.
  std::string sent;
  for (int seed = 1; seed <= 20 && sent.empty(); ++seed) {
    const GameRun battle =
        RunGame({"--data-dir", data.Path(), "--headless", "--autopilot", "--stage", "1", "--seed",
                 std::to_string(seed), "--seconds", "600", "--leaderboard-url", server_.Url(),
                 "--player-name", "Ann"});
    ASSERT_EQ(battle.status, 0) << battle.output;
    const std::size_t at = battle.output.find("leaderboard: the score was sent as number ");
    if (at != std::string::npos) sent = battle.output.substr(at);
  }
  ASSERT_FALSE(sent.empty()) << "no seed of the first 20 won stage 1";
  const std::int64_t id = std::stoll(sent.substr(sent.find("number ") + 7));
  EXPECT_EQ(SettledStatus(id), "verified");
  const Json board = GetJson("/api/leaderboard?stage=1");
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0]["name"], "Ann");
}

INSTANTIATE_TEST_SUITE_P(Stores, GameWithServer, ::testing::Values(Store::Sqlite, Store::Postgres),
                         StoreName);

}  // namespace
}  // namespace bf::test
