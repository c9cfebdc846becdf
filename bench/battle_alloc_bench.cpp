// Heap allocations per frame in whole computer-player battles across stages: tanks are born
// and destroyed, shells fly, power-ups come and go, bricks break. Counted for the whole
// process (every thread, operator new and the C heap alike), from the frame after the doors
// open on; the set-up and the opening (the map, the pools sized from the roster, every
// first-frame step) are the battle's start and not counted. Target: zero.
//
//   battle_alloc_bench [--benchmark_filter=...]
//   BRICKFIRE_ALLOC_TRACE=N battle_alloc_bench    prints where the first N counted ones came from
//   BRICKFIRE_ALLOC_ALL_STAGES=1 battle_alloc_bench    every stage too, three other seeds each,
//                                                  battles up to ten minutes (a few minutes)

#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Every block of the process, the C heap's too.
#define BENCH_COUNT_MALLOC
#include "allocation_counter.h"
#include "battle/game_controller.h"
#include "enemies/level_manager.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "replay/battle_session.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gCounted{0};
std::atomic<int> gTraces{0};

void Note() {
  if (!gCounting.load(std::memory_order_relaxed)) return;
  gCounted.fetch_add(1, std::memory_order_relaxed);
  static const int wanted = [] {
    const char* n = std::getenv("BRICKFIRE_ALLOC_TRACE");
    return n ? std::atoi(n) : 0;
  }();
  if (gTraces.load(std::memory_order_relaxed) >= wanted) return;
  gTraces.fetch_add(1);
  // backtrace may allocate on its first call; stop counting while it runs.
  gCounting = false;
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kRule[] = "---- an allocation in a frame:\n";
  (void)!write(2, kRule, sizeof kRule - 1);
  backtrace_symbols_fd(frames, n, 2);
  gCounting = true;
}

}  // namespace

namespace bf {
namespace {

// One battle of the computer player on `stage`, up to `seconds` of game time: the frames it
// ran and the allocations made in them.
std::pair<long, long> Battle(int stage, std::uint32_t seed, double seconds) {
  Engine engine;
  engine.prefs.SuspendWrites();
  BuildGameAtlas(engine.atlas);
  BattleSession session(engine);
  engine.random.Seed(seed);
  session.UseAutopilot(seed ^ 0x5EEDu);
  if (!StartBattleScene(engine, stage)) return {0, 0};
  session.BeginBattle(seed);
  // The roster is loaded, and the pools made ready for it, as the doors open.
  for (int opening = 0;
       opening < 6000 && !(LevelManager::Instance && LevelManager::Instance->IsPlaying);
       ++opening) {
    engine.Frame(session.NextFrameTime(1.0f / 60));
  }
  engine.Frame(session.NextFrameTime(1.0f / 60));
  const long before = gCounted.load();
  long frames = 0;
  gCounting = true;
  while (!session.Finished() && engine.clock.Time() < seconds && frames < 200000) {
    engine.Frame(session.NextFrameTime(1.0f / 60));
    ++frames;
  }
  gCounting = false;
  return {frames, gCounted.load() - before};
}

// args: the stage, the longest battle in seconds, the first seed. A seed an iteration, so
// different rosters of tanks live and die.
void BM_AllocationsPerBattleFrame(benchmark::State& state) {
  bench::gOnAllocation = Note;
  SetLogToStderr(false);
  const int stage = static_cast<int>(state.range(0));
  const auto seconds = static_cast<double>(state.range(1));
  auto seed = static_cast<std::uint32_t>(state.range(2));
  long frames = 0, allocations = 0;
  for (auto _ : state) {
    const auto [f, a] = Battle(stage, seed++, seconds);
    frames += f;
    allocations += a;
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["allocs/frame"] =
      frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_AllocationsPerBattleFrame)
    ->Args({1, 200, 1})
    ->Args({10, 200, 1})
    ->Args({25, 200, 1})
    ->Args({50, 200, 1})
    ->Args({75, 200, 1})
    ->Args({100, 200, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bf

int main(int argc, char** argv) {
  if (const char* all = std::getenv("BRICKFIRE_ALLOC_ALL_STAGES"); all && *all && *all != '0') {
    benchmark::internal::Benchmark* sweep =
        benchmark::RegisterBenchmark("BM_AllocationsEveryStage", bf::BM_AllocationsPerBattleFrame);
    for (int stage = 1; stage <= 100; ++stage) sweep->Args({stage, 600, 1000});
    sweep->Iterations(3)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
