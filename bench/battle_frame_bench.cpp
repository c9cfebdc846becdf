// One frame of a running battle, headless: the tank drives and fires along a scripted loop.
// Reports the cost of the game's side of a frame (everything but drawing) and heap
// allocations per frame, the whole process's (target: zero), over the frames of a running
// battle only: between two battles (score board, popups, pages) nothing is timed or counted.
// BRICKFIRE_ALLOC_TRACE=N prints where the first N counted ones came from.
//
// BM_BattleFrame: stage 1 at 60 frames a second, as a player meets it, battle after battle in
// one scene; when the lives run out, the fire it presses takes the revive offer's video.
// BM_DenseFrame/0 and /1: the densest stage (92) at 300 frames a second, without enemies and
// with four enemy tanks driving and firing and ten shells in flight; compare the two.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// Every block of the process, the C heap's too.
#define BENCH_COUNT_MALLOC
#include "allocation_counter.h"
#include "battle/game_controller.h"
#include "battle/game_pool.h"
#include "enemies/enemy.h"
#include "enemies/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/pool.h"
#include "platform/engine.h"
#include "platform/physics/box_shape.h"
#include "player/player.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"

namespace bf {
namespace {

constexpr int kDensestStage = 92;
constexpr int kShellsInFlight = 10;

// Drives up firing, left firing, back down and right without firing: it wanders the field
// breaking bricks and never fires on the bottom row, where its own castle stands.
void Script(Engine& engine, long frame, long framesPerSecond) {
  const long phase = (frame / framesPerSecond) % 4;
  const float h = phase == 1 ? -1.0f : phase == 3 ? 1.0f : 0.0f;
  const float v = phase == 0 ? 1.0f : phase == 2 ? -0.6f : 0.0f;
  engine.input.SetAxis(InputSource::Script, Input::kHorizontal, h);
  engine.input.SetAxis(InputSource::Script, Input::kVertical, v);
  engine.input.SetButton(InputSource::Script, Input::kFire,
                         phase < 2 && frame % (framesPerSecond / 3) < framesPerSecond / 6);
}

void Measure(benchmark::State& state, Engine& engine, long& frame, long framesPerSecond,
             const std::function<void()>& everyFrame) {
  const float dt = 1.0f / static_cast<float>(framesPerSecond);
  // Warm: every pool has seen its largest use and every list its largest size.
  for (const long end = frame + framesPerSecond * 30; frame < end; ++frame) {
    Script(engine, frame, framesPerSecond);
    everyFrame();
    engine.Frame(dt);
  }
  // Only a battle's frames count. When one ends, the score board, the popups and the pages
  // run untimed (their allocations are not a battle's) until the next battle begins.
  const GameController& gc = *GameController::Instance;
  long frames = 0, allocations = 0, ends = 0;
  for (auto _ : state) {
    if (gc.GameState != 0) {
      state.PauseTiming();
      ++ends;
      for (const long giveUp = frame + framesPerSecond * 120; gc.GameState != 0; ++frame) {
        if (frame == giveUp) {
          state.ResumeTiming();
          state.SkipWithError("no battle began again after one ended");
          return;
        }
        Script(engine, frame, framesPerSecond);
        everyFrame();
        engine.Frame(dt);
      }
      state.ResumeTiming();
    }
    const long before = bench::AllocationCount();
    bench::Watch(true);
    Script(engine, frame++, framesPerSecond);
    everyFrame();
    engine.Frame(dt);
    bench::Watch(false);
    allocations += bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["battle_ends"] = static_cast<double>(ends);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}

void BM_BattleFrame(benchmark::State& state) {
  SetLogToStderr(false);
  Engine engine;
  BuildGameAtlas(engine.atlas);
  RegisterGameScenes(engine.scene);
  if (!StartBattleScene(engine, 1)) {
    state.SkipWithError("stage 1 did not start");
    return;
  }
  long frame = 0;
  Measure(state, engine, frame, 60, [] {});
  SetLogToStderr(true);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

void BM_DenseFrame(benchmark::State& state) {
  const bool enemies = state.range(0) != 0;
  constexpr long kFps = 300;
  SetLogToStderr(false);
  Engine engine;
  BuildGameAtlas(engine.atlas);
  RegisterGameScenes(engine.scene);
  if (!StartBattleScene(engine, kDensestStage)) {
    state.SkipWithError("the densest stage did not start");
    return;
  }
  GameController& gc = *GameController::Instance;
  LevelManager& levels = *LevelManager::Instance;
  // The frame stays a running battle: the player cannot die and the castle cannot fall.
  gc.Player1->EnableProtect(1 << 20);
  if (Object* castle = engine.scene.Find("Castle")) castle->Get<BoxShape>()->SetEnabled(false);
  long frame = 0;
  const float dt = 1.0f / kFps;
  if (enemies) {
    for (; frame < kFps * 20 && levels.Enemys.size() < 4; ++frame) engine.Frame(dt);
    if (levels.Enemys.size() < 4) {
      state.SkipWithError("four enemies did not enter");
      return;
    }
  } else {
    // Spawning stops the moment the opening ends, before the first flash.
    for (; frame < kFps * 2 && gc.GameState != 0; ++frame) engine.Frame(dt);
    levels.StopGame();
  }
  // Explosions and shells overlap in bursts; a long run meets a burst larger than any of the
  // warm-up, so the pools get room for one first.
  for (auto [pool, tmpl] : {std::pair{&*GamePool::Bullet, gc.BulletPrefab},
                            std::pair{&*GamePool::Effect, gc.BuzzEffect},
                            std::pair{&*GamePool::Effect, gc.BuzzEffect2}}) {
    std::vector<Object*> copies;
    for (int i = 0; i < 48; ++i) copies.push_back(&pool->Spawn(*tmpl));
    for (Object* copy : copies) pool->Despawn(*copy);
  }
  Pool& shells = *GamePool::Bullet;
  std::size_t next = 0;
  Measure(state, engine, frame, kFps, [&] {
    if (!enemies) return;
    // The same four stay: their armour is mended before the last hit.
    for (Enemy* enemy : levels.Enemys) enemy->Level = std::max(enemy->Level, 2);
    for (int n = shells.SpawnedCount(); n < kShellsInFlight; ++n) {
      levels.Enemys[next++ % levels.Enemys.size()]->Attack();
    }
  });
  state.counters["enemies"] = static_cast<double>(levels.Enemys.size());
  state.counters["shells"] = shells.SpawnedCount();
  SetLogToStderr(true);
}
BENCHMARK(BM_DenseFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
