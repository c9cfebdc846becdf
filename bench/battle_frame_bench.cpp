// One frame of a running battle, headless: the tank drives and fires along a scripted loop
// on stage 1. Reports the cost of the game's side of a frame and heap allocations per frame
// once the pools are warm (target: zero).

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "battle/game_controller.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"

namespace bf {
namespace {

constexpr float kDt = 1.0f / 60;

// Drives up firing, left firing, back down and right without firing: it wanders the field
// breaking bricks and never fires on the bottom row, where its own castle stands.
void Script(Engine& engine, long frame) {
  const long phase = (frame / 60) % 4;
  const float h = phase == 1 ? -1.0f : phase == 3 ? 1.0f : 0.0f;
  const float v = phase == 0 ? 1.0f : phase == 2 ? -0.6f : 0.0f;
  engine.input.SetAxis(InputSource::Script, Input::kHorizontal, h);
  engine.input.SetAxis(InputSource::Script, Input::kVertical, v);
  engine.input.SetButton(InputSource::Script, Input::kFire, phase < 2 && frame % 20 < 10);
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
  // Warm: every pool has seen its largest use and every list its largest size.
  for (; frame < 60 * 30; ++frame) {
    Script(engine, frame);
    engine.Frame(kDt);
  }
  const long before = bench::AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    Script(engine, frame++);
    engine.Frame(kDt);
    ++frames;
  }
  state.counters["running"] = GameController::Instance->GameState == 0 ? 1 : 0;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / frames);
  SetLogToStderr(true);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
