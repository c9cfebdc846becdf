// Building the densest stage's map: on a cold pool (every cell a new object) and on a warm one
// (the cells of the last battle handed out again). The warm path must not touch the heap.

#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "battle/game_controller.h"
#include "battle/game_helper.h"
#include "battle/game_pool.h"
#include "battle/map_file.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "scene/battle_templates.h"

namespace bf {
namespace {

int PlacedCells(const MapFile& map) {
  int cells = 0;
  for (const MapLayer& layer : map.layers) {
    for (std::size_t i = 0; i < layer.data.size(); ++i) {
      const int r = static_cast<int>(i) / map.width, c = static_cast<int>(i) % map.width;
      const std::uint32_t code = layer.data[i];
      const bool even = r % 2 == 0 && c % 2 == 0;
      if (layer.name != "Terrain") {
        cells += even && code >= 1;
      } else if (code == 9 || code == 10 || code == 23 || code == 24) {
        ++cells;
      } else {
        cells += even && code >= 11 && code <= 56;
      }
    }
  }
  return cells;
}

int DensestStage() {
  int best = 1, most = -1;
  for (int stage = 1; stage <= 100; ++stage) {
    MapFile map;
    if (!MapFile::Load(MapFile::PathOf(stage), 56, map)) continue;
    const int cells = PlacedCells(map);
    if (cells > most) {
      most = cells;
      best = stage;
    }
  }
  return best;
}

// The parts of the battle scene a map build needs.
struct Field {
  Engine engine;
  GameController* controller = nullptr;
  GamePool* pools = nullptr;

  Field() {
    for (int code = 1; code <= 56; ++code) {
      engine.atlas.AddSprite({"Tile-" + std::to_string(code), 0, 0, 8, 8, 0.5f, 0.5f});
    }
    Scene& scene = engine.scene;
    scene.BeginLoad();
    pools = &scene.CreateObject("GamePool").Add<GamePool>();
    Object& ingame = scene.CreateObject("IngameObjects");
    controller = &scene.CreateObject("GameController").Add<GameController>();
    controller->IngameObjects = &ingame;
    controller->GameMap = &scene.CreateObject("GameMap", &ingame);
    controller->BlockPrefab = &BlockTemplate();
    for (int code = 1; code <= 56; ++code) {
      controller->ImgsBlock.push_back(engine.atlas.Find("Tile-" + std::to_string(code)));
    }
    scene.EndLoad();
    ingame.Activate();
  }
};

const int kStage = DensestStage();
constexpr float kFrame = 1.0f / 60;

void BM_CreateMapColdPool(benchmark::State& state) {
  Field field;
  field.controller->CreateMap(kStage);  // reads the file once; the pool is what is cold
  for (auto _ : state) {
    state.PauseTiming();
    // Every copy goes: the cells under the map root and the pools themselves.
    GameHelper::DeleteDestroyImmediateAllChilds(*field.controller->GameMap);
    field.pools->InitPools();
    state.ResumeTiming();
    field.controller->CreateMap(kStage);
  }
  state.counters["cells"] = GamePool::Item->SpawnedCount();
  state.counters["stage"] = kStage;
}
BENCHMARK(BM_CreateMapColdPool)->Unit(benchmark::kMillisecond)->Iterations(30);

// Builds with `build` on a warm pool: a few battle starts and stops first, so every list and
// table has reached its size, then each measured build as between two battles (frames run, so
// the physics has taken in the last build). Reports cells and allocations per build.
template <class Build>
void MeasureWarmBuilds(benchmark::State& state, Field& field, Build build) {
  for (int i = 0; i < 4; ++i) {
    GamePool::DespawnAll();
    field.engine.Frame(kFrame);
    build();
    field.engine.Frame(kFrame);
  }
  long allocations = 0, buildsThatAllocated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    field.engine.Frame(kFrame);
    GamePool::DespawnAll();
    field.engine.Frame(kFrame);
    const long before = bench::AllocationCount();
    state.ResumeTiming();
    build();
    state.PauseTiming();
    const long made = bench::AllocationCount() - before;
    allocations += made;
    buildsThatAllocated += made > 0;
    state.ResumeTiming();
  }
  state.counters["cells"] = GamePool::Item->SpawnedCount();
  state.counters["allocs_per_build"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["builds_that_allocated"] = static_cast<double>(buildsThatAllocated);
}

void BM_CreateMapWarmPool(benchmark::State& state) {
  Field field;
  field.controller->CreateMap(kStage);
  MeasureWarmBuilds(state, field, [&] { field.controller->CreateMap(kStage); });
}
BENCHMARK(BM_CreateMapWarmPool)->Unit(benchmark::kMillisecond);

// The worst a map can ask: 56 x 56 brick pieces (3,136), built from a map already read.
void BM_BuildAllBricksWarmPool(benchmark::State& state) {
  MapFile map;
  map.height = map.width = 56;
  MapLayer terrain{"Terrain", std::vector<std::uint32_t>(56 * 56)};
  for (int r = 0; r < 56; ++r) {
    for (int c = 0; c < 56; ++c) terrain.data[c + r * 56] = (r % 2 ? 23 : 9) + c % 2;
  }
  map.layers.push_back(std::move(terrain));
  Field field;
  MeasureWarmBuilds(state, field, [&] { field.controller->BuildMap(map); });
}
BENCHMARK(BM_BuildAllBricksWarmPool)->Unit(benchmark::kMillisecond);

// Reading and checking the file alone (the controller does it once per stage).
void BM_ReadMapFile(benchmark::State& state) {
  for (auto _ : state) {
    MapFile map;
    benchmark::DoNotOptimize(MapFile::Load(MapFile::PathOf(kStage), 56, map));
  }
}
BENCHMARK(BM_ReadMapFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
