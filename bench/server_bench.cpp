// brickfire-server on one core: event lines ingested and replays verified per second, with
// SQLite and (when BRICKFIRE_BENCH_POSTGRES names a postgresql:// database) PostgreSQL, beside
// the game's own headless speed, the yardstick they are read against.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "replay/autopilot_battle.h"
#include "server/database_pool.h"
#include "server/event_ingest.h"
#include "server/migrations.h"
#include "server/replay_checker.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// One recorded battle in the forms the benchmarks need: the replay itself for playback, its
// written text and summary line for the columns of a queued job, and the frame count for the
// frames/s counter.
struct WonBattle {
  bf::ReplayFile replay;
  std::string text;
  std::string result;
  long frames = 0;
};

// The battle is searched for on the first call and kept in a static, so later calls return the
// same object. Seeds are tried upwards from 1 until one is won; seed 40 is returned whatever its
// outcome, which bounds the search.
const WonBattle& Won() {
  static const WonBattle won = [] {
    bf::SetLogToStderr(false);
    for (std::uint32_t seed = 1;; ++seed) {
      bf::AutopilotBattle b = bf::AutopilotBattle::Play(1, seed);
      if (b.summary.outcome == "won" || seed == 40) {
        return WonBattle{b.recording, b.recording.Write(), b.summary.Line(), b.recording.frames};
      }
    }
  }();
  return won;
}

// A store of its own per run: a fresh SQLite file, or the PostgreSQL database emptied.
std::unique_ptr<bf::server::DatabasePool> Store(bool postgres, benchmark::State& state) {
  std::string where;
  if (postgres) {
    const char* url = std::getenv("BRICKFIRE_BENCH_POSTGRES");
    // Tested before it reaches the std::string, which must not be built from a null pointer. The
    // null return tells callers to leave before their loop.
    if (!url) {
      state.SkipWithError("BRICKFIRE_BENCH_POSTGRES is not set to a postgresql:// database");
      return nullptr;
    }
    where = url;
  } else {
    const fs::path dir = fs::temp_directory_path() / "brickfire-server-bench";
    // Removing the directory first drops the rows of an earlier run; it is no error if the
    // directory does not exist.
    fs::remove_all(dir);
    fs::create_directories(dir);
    where = (dir / "store.sqlite").string();
  }
  auto pool = std::make_unique<bf::server::DatabasePool>(where);
  auto db = pool->Get();
  if (postgres) {
    // Whatever these tables hold is lost, so the variable must name a database kept for
    // benchmarks. IF EXISTS lets an empty database through.
    db->Query(
        "DROP TABLE IF EXISTS check_jobs, scores, events, client_minutes, config_versions, "
        "schema_version");
  }
  bf::server::Migrations::Run(*db);
  return pool;
}

// The yardstick: one won stage-1 battle played back headless, as a replay check plays it.
void HeadlessBattle(benchmark::State& state) {
  // Fetched before the loop so that the seed search is not timed.
  const WonBattle& won = Won();
  for (auto _ : state)
    benchmark::DoNotOptimize(bf::AutopilotBattle::Replay(won.replay).summary.score);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(won.frames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["battles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// With UseRealTime the rate counters divide by wall-clock time: 3,000 frames played 20 times in 2
// s would show as 30,000 frames/s.
BENCHMARK(HeadlessBattle)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's batches: 50 lines of a battle's end each, every line new.
void IngestEvents(benchmark::State& state, bool postgres) {
  auto pool = Store(postgres, state);
  if (!pool) return;
  bf::server::EventIngest::Limits limits;
  // Every batch comes from one address, so the limit is raised out of reach: at 50 lines a batch
  // it allows 20 million batches a minute.
  limits.linesPerMinute = 1'000'000'000;
  bf::server::EventIngest ingest(*pool, limits);
  // The JSON library reads a braced list of string-keyed pairs as an object, so the first entry
  // becomes {"name":"stage","int":7}.
  const Json params = Json::array({{{"name", "stage"}, {"int", 7}},
                                   {{"name", "outcome"}, {"text", "lost"}},
                                   {{"name", "cause"}, {"text", "castle"}},
                                   {{"name", "time"}, {"double", 81.5}},
                                   {{"name", "kills"}, {"int", 12}},
                                   {{"name", "gifts"}, {"int", 2}}});
  // Runs on across batches, so no two lines of a run share a number: the second batch holds 51 to
  // 100. The final value is also the count of events sent.
  std::int64_t seq = 0;
  for (auto _ : state) {
    std::string batch;
    for (int i = 0; i < 50; ++i) {
      batch += Json{{"name", "BattleEnd"},
                    {"params", params},
                    {"time", "2026-12-25T05:00:00.000Z"},
                    {"session", "bench"},
                    {"seq", ++seq}}
                   .dump() +
               "\n";
    }
    const bf::server::Answer answer = ingest.Take("127.0.0.1", batch);
    if (answer.status != 200) state.SkipWithError(answer.body.c_str());
  }
  state.counters["events/s"] =
      benchmark::Counter(static_cast<double>(seq), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(IngestEvents, sqlite, false)->UseRealTime();
BENCHMARK_CAPTURE(IngestEvents, postgres, true)->UseRealTime();

// One waiting job taken, its replay played and the verdict stored.
void VerifyReplays(benchmark::State& state, bool postgres) {
  auto pool = Store(postgres, state);
  if (!pool) return;
  const WonBattle& won = Won();
  bf::server::ReplayChecker checker(*pool);
  std::int64_t n = 0;
  for (auto _ : state) {
    // Queueing is kept off the clock, so replays/s covers only the work done in CheckNext.
    state.PauseTiming();
    pool->InTransaction([&](bf::server::Database& db) {
      // The returned id links the job to its score row, and one transaction stores both or
      // neither. The counter gives each row its own hash text, bench-1, bench-2 and so on,
      // although the replay is the same.
      const std::int64_t id = db.QueryInt(
          "INSERT INTO scores (name, stage, score, claimed, replay, replay_hash, build, status, "
          "detail, submitted_at) VALUES ('bench', 1, 0, ?, ?, ?, ?, 'pending', '', 0) RETURNING id",
          {won.result, won.text, "bench-" + std::to_string(++n), won.replay.build});
      db.Query("INSERT INTO check_jobs (score_id) VALUES (?)", {id});
    });
    state.ResumeTiming();
    if (!checker.CheckNext()) state.SkipWithError("no job was taken");
  }
  state.counters["replays/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(VerifyReplays, sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(VerifyReplays, postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
