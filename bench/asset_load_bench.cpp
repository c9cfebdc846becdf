// What start-up spends on pictures and sounds: the atlas from the art sources and every sound
// from its parameters. Target: both together under 50 ms. The level page's 100 stage
// pictures, read from the map files, should cost no more than the atlas itself.

#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "scene/game_art.h"
#include "scene/game_sounds.h"
#include "scene/stage_thumbnails.h"

namespace {

void BM_BuildGameAtlas(benchmark::State& state) {
  for (auto _ : state) {
    bf::SpriteAtlas atlas;
    benchmark::DoNotOptimize(BuildGameAtlas(atlas));
  }
}
BENCHMARK(BM_BuildGameAtlas)->Unit(benchmark::kMillisecond);

void BM_BuildGameSounds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildGameSounds());
}
BENCHMARK(BM_BuildGameSounds)->Unit(benchmark::kMillisecond);

void BM_BuildAtlasAndSounds(benchmark::State& state) {
  for (auto _ : state) {
    bf::SpriteAtlas atlas;
    benchmark::DoNotOptimize(BuildGameAtlas(atlas));
    benchmark::DoNotOptimize(BuildGameSounds());
  }
}
BENCHMARK(BM_BuildAtlasAndSounds)->Unit(benchmark::kMillisecond);

// A fresh atlas each time, made outside the timing: the pictures grow it.
void BM_AddStageThumbnails(benchmark::State& state) {
  bf::SpriteAtlas base;
  BuildGameAtlas(base);
  for (auto _ : state) {
    state.PauseTiming();
    bf::SpriteAtlas atlas = base;
    state.ResumeTiming();
    benchmark::DoNotOptimize(bf::AddStageThumbnails(atlas));
  }
}
BENCHMARK(BM_AddStageThumbnails)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
