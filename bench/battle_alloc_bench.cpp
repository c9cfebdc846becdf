// Heap allocations per frame in computer-player battles across stages: tanks are born and
// destroyed, shells fly, power-ups come and go, bricks break. Counted for the whole process
// (every thread, operator new and the C heap alike). Target: zero.
//
// BM_RunOfBattles: one engine through a long sitting, as the game runs one. The scene opens on
// the level page and each stage is played once, in a shuffled order, begun as the level page
// begins a battle, the computer player driving with a seed of its own, and the level page
// back between two battles. Rosters change from battle to battle (other kinds, more of a
// kind), so the pools meet tanks they have not held yet. Every frame of a battle counts, from
// its first to the one that decides it (or the last of its time), but two: the frame that
// builds its map and the one its doors open in, which sizes the pools for its roster. Those
// set-up frames are reported apart, per battle. At each difficulty, and drawn
// (BM_DrawnRunOfBattles).
// BM_AllocationsPerBattleFrame: battles on six stages, each on an engine of its own, counted
// from the frame after the doors open.
//
//   battle_alloc_bench [--benchmark_filter=...]
//   BRICKFIRE_ALLOC_TRACE=N battle_alloc_bench    prints where the first N came from that were
//                                                  made after a battle's doors opened
//   BRICKFIRE_ALLOC_ALL_STAGES=1 battle_alloc_bench    every stage on an engine of its own too,
//                                                  three other seeds each, up to ten minutes

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

// Every block of the process, the C heap's too.
#define BENCH_COUNT_MALLOC
#include "allocation_counter.h"
#include "battle/difficulty.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "enemies/level_manager.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "replay/battle_session.h"
#include "replay/shown_battle.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

constexpr float kFrameTime = 1.0f / 60;

// Draws every frame as a window on SDL's software renderer would, into a picture of its own.
class Picture {
 public:
  Picture(Engine& engine, int width, int height)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
    if (renderer_) drawer_.emplace(renderer_, engine.atlas.image, &engine.atlas);
  }
  ~Picture() {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool Ready() const { return drawer_.has_value(); }
  void Draw(const Engine& engine) {
    if (!engine.WaitingForNextFrame() && drawer_->DrawSceneIfChanged(engine.scene))
      SDL_RenderFlush(renderer_);
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::optional<SdlSceneRenderer> drawer_;
};

// Allocations made in one frame (and its drawing, with a picture), traced when `watched`.
long CountedFrame(Engine& engine, const BattleSession& session, bool watched,
                  Picture* picture = nullptr) {
  const long before = bench::AllocationCount();
  bench::Watch(watched);
  engine.Frame(session.NextFrameTime(kFrameTime));
  if (picture) picture->Draw(engine);
  bench::Watch(false);
  return bench::AllocationCount() - before;
}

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
    engine.Frame(session.NextFrameTime(kFrameTime));
  }
  engine.Frame(session.NextFrameTime(kFrameTime));
  long frames = 0, allocations = 0;
  while (!session.Finished() && engine.clock.Time() < seconds && frames < 200000) {
    allocations += CountedFrame(engine, session, true);
    ++frames;
  }
  return {frames, allocations};
}

// args: the stage, the longest battle in seconds, the first seed. A seed an iteration, so
// different rosters of tanks live and die.
void BM_AllocationsPerBattleFrame(benchmark::State& state) {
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

// What the frames of a sitting's battles allocated.
struct Sitting {
  long battles = 0, frames = 0, allocations = 0, setUp = 0;
};

// One battle begun from the level page, played until it is decided or `seconds` pass, then
// the level page again. False when the stage did not start.
bool PlayFromLevelPage(Engine& engine, BattleSession& session, int stage, std::uint32_t seed,
                       double seconds, Sitting& out, Picture* picture) {
  session.UseAutopilot(seed);
  if (!UiManager::PlayStage(stage)) return false;
  const GameController& gc = *GameController::Instance;
  ++out.battles;
  const double began = engine.clock.Time();
  bool started = false;  // the battle's first frame (its map) has run
  for (long f = 0; f < 200000 && engine.clock.Time() - began < seconds; ++f) {
    // The map is built at the start of the first frame, the roster as the doors open; traced
    // are the frames after that.
    const bool opening = gc.Opening();
    const long made = CountedFrame(engine, session, started && !opening, picture);
    if (!started || (opening && !gc.Opening())) {
      out.setUp += made;
    } else {
      out.allocations += made;
      ++out.frames;
    }
    started = true;
    if (session.Finished()) break;
  }
  session.StopAutopilot();
  Handle<Object> noSign;
  ReturnToLevelPage(engine, noSign);
  return true;
}

// A sitting of `battles` in one engine, each up to `seconds`, drawn into a picture of `width` x
// `height` when `width` is not 0.
void Sit(benchmark::State& state, int battles, double seconds, Difficulty::Level level, int width,
         int height) {
  SetLogToStderr(false);
  Sitting sitting;
  for (auto _ : state) {
    Engine engine;
    Difficulty::PlayWithoutStoring(level);
    engine.prefs.SuspendWrites();
    BuildGameAtlas(engine.atlas);
    BattleSession session(engine);
    engine.random.Seed(7);
    if (!OpenGameScene(engine)) {
      state.SkipWithError("the game scene did not open");
      return;
    }
    std::optional<Picture> picture;
    if (width > 0) {
      engine.app.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
      picture.emplace(engine, width, height);
      if (!picture->Ready()) {
        state.SkipWithError("no software renderer");
        return;
      }
    }
    Picture* drawn = picture ? &*picture : nullptr;
    for (int i = 0; i < 10; ++i) engine.Frame(kFrameTime);
    // 37 and 100 share no factor: a hundred battles visit every stage once, far apart.
    for (int n = 0; n < battles; ++n) {
      const int stage = GameData::kFirstStage + (n * 37) % GameData::kLastStage;
      if (!PlayFromLevelPage(engine, session, stage, 1000u + static_cast<std::uint32_t>(n), seconds,
                             sitting, drawn)) {
        state.SkipWithError("a stage did not start");
        return;
      }
      for (int i = 0; i < 10; ++i) engine.Frame(kFrameTime);
    }
  }
  state.counters["battles"] = static_cast<double>(sitting.battles);
  state.counters["frames"] = static_cast<double>(sitting.frames);
  state.counters["minutes"] = static_cast<double>(sitting.frames) * kFrameTime / 60;
  state.counters["allocs"] = static_cast<double>(sitting.allocations);
  state.counters["allocs/frame"] = sitting.frames ? static_cast<double>(sitting.allocations) /
                                                        static_cast<double>(sitting.frames)
                                                  : 0;
  state.counters["setup_allocs/battle"] =
      sitting.battles ? static_cast<double>(sitting.setUp) / static_cast<double>(sitting.battles)
                      : 0;
}

// args: battles, the longest battle in seconds, the difficulty (0 easy, 1 normal, 2 hard: the
// enemies fire more often, so more shells fly at once).
void BM_RunOfBattles(benchmark::State& state) {
  Sit(state, static_cast<int>(state.range(0)), static_cast<double>(state.range(1)),
      static_cast<Difficulty::Level>(state.range(2)), 0, 0);
}
BENCHMARK(BM_RunOfBattles)
    ->Args({100, 300, 0})
    ->Args({100, 300, 1})
    ->Args({100, 300, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same, each frame drawn as a window without a GPU draws it (the list collected, SDL's
// software renderer filling the picture): drawing counts too. args: battles, the longest
// battle in seconds, the picture's width and height. About 6 ms a frame: one battle. It reads
// about 58 a frame yet, all made inside SDL_RenderCopy by SDL's software back end.
void BM_DrawnRunOfBattles(benchmark::State& state) {
  Sit(state, static_cast<int>(state.range(0)), static_cast<double>(state.range(1)),
      Difficulty::Normal, static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
}
BENCHMARK(BM_DrawnRunOfBattles)
    ->Args({1, 60, 1280, 720})
    ->Iterations(1)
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
