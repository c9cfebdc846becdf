// What start-up spends on pictures and sounds: the atlas from the art sources and every sound
// from its parameters. Target: both together under 50 ms. The level page's 100 stage
// pictures, read from the map files, should cost no more than the atlas itself.

#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/png_reader.h"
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

// The sheet's decode alone, to tell it from the atlas's growth.
void BM_DecodeThumbnailSheet(benchmark::State& state) {
  const auto path = bf::AssetPath(bf::kThumbnailSheetPath);
  const auto bytes = path ? bf::ReadFileText(*path, std::size_t{1} << 22, nullptr) : std::nullopt;
  if (!bytes) {
    state.SkipWithError("no thumbnail sheet");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(bf::DecodePng(*bytes));
}
BENCHMARK(BM_DecodeThumbnailSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
