// One frame of a full battle picture: 3,136 bricks of 8 x 8 (the static layer), ten moving
// 32 x 32 tanks and the HUD text, drawn at 1280 x 720 with SDL's software renderer (target:
// under 4 ms), and the same picture through a real window with the default renderer
// (BM_WindowFrame, needs a display; run it under xvfb-run for a figure without one).

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_collector.h"
#include "platform/render/sprite_view.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui_drawer.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "scene/game_art.h"

namespace {

struct BattlePicture {
  std::vector<bf::Object*> tanks;
  std::vector<bf::Object*> bricks;

  explicit BattlePicture(bf::Engine& engine) {
    BuildGameAtlas(engine.atlas);
    bf::Scene& scene = engine.scene;
    scene.CreateObject("Camera").Add<bf::Camera>().orthographicSize =
        std::getenv("BENCH_ORTHO") ? std::atof(std::getenv("BENCH_ORTHO")) : 3.6f;
    const bf::Sprite brick = engine.atlas.Find("Tile-9");
    const float margin = 55 * 0.12f * 0.5f;
    bf::Object& field = scene.CreateObject("Field");
    for (int r = 0; r < 56; ++r) {
      for (int c = 0; c < 56; ++c) {
        bf::Object& o = scene.CreateObject("Brick", &field);
        o.SetPosition({c * 0.12f - margin, -r * 0.12f + margin});
        o.Add<bf::SpriteView>(brick, 0).staticLayer = true;
        bricks.push_back(&o);
      }
    }
    const bf::Sprite tank = engine.atlas.Find("Tank1-1-a");
    for (int i = 0; i < 10; ++i) {
      bf::Object& o = scene.CreateObject("Tank");
      o.Add<bf::SpriteView>(tank, 5);
      tanks.push_back(&o);
    }
    bf::Object& canvas = scene.CreateObject("Canvas");
    canvas.Add<bf::UiCanvas>();
    const char* lines[] = {"STAGE 17", "SCORE 012340", "HI 098760", "x3", "ENEMY 14"};
    for (int i = 0; i < 5; ++i) {
      bf::Object& o = scene.CreateObject("Hud", &canvas);
      bf::UiRect& r = o.Add<bf::UiRect>();
      r.anchorMin = r.anchorMax = {1, 1};
      r.pivot = {1, 1};
      r.offset = {-20, -20.0f - i * 40};
      r.size = {200, 32};
      bf::UiText& t = o.Add<bf::UiText>();
      t.text = lines[i];
      t.align = bf::TextAlign::Right;
    }
  }

  void Move(int frame) {
    for (int i = 0; i < static_cast<int>(tanks.size()); ++i) {
      const float t = frame * 0.016f + i;
      tanks[i]->SetPosition({2.5f * std::sin(t), 2.5f * std::cos(t * 0.7f)});
      tanks[i]->SetLocalRotation(static_cast<float>((frame / 30 + i) % 4) * 90);
    }
  }

  // A bullet breaks one brick: the cached layer must be redrawn this frame.
  void BreakBrick(int frame) {
    bf::Object* b = bricks[static_cast<std::size_t>(frame) % bricks.size()];
    b->SetActivated(!b->IsActive());
  }
};

// arg 0: every brick drawn by itself (no cached layer); arg 1: the steady frame (the layer's
// picture reused); arg 2: a brick breaks every frame (the picture redrawn every frame).
void BM_SoftwareFrame(benchmark::State& state) {
  bf::SetLogToStderr(false);
  bf::Engine engine;
  BattlePicture picture(engine);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    bf::SdlSceneRenderer drawer(renderer, engine.atlas.image, &engine.atlas);
    drawer.SetStaticLayerCache(state.range(0) != 0);
    int frame = 0, redrawn = 0;
    for (auto _ : state) {
      if (state.range(0) == 2) picture.BreakBrick(frame);
      picture.Move(frame++);
      drawer.DrawScene(engine.scene);
      SDL_RenderFlush(renderer);
      benchmark::DoNotOptimize(surface->pixels);
      redrawn += drawer.CachedLayersRedrawn();
    }
    state.counters["quads"] = drawer.LastList().Size();
    state.counters["layers"] = drawer.CachedLayersShown();
    state.counters["redraws"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_SoftwareFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Collecting the render list alone: the part that walks the scene.
void BM_CollectOnly(benchmark::State& state) {
  bf::SetLogToStderr(false);
  bf::Engine engine;
  BattlePicture picture(engine);
  bf::DrawCollector collector;
  bf::UiDrawer ui;
  collector.SetScreenPass(&ui);
  bf::RenderList list;
  int frame = 0;
  for (auto _ : state) {
    picture.Move(frame++);
    collector.Collect(engine.scene, {1280, 720}, list);
    benchmark::DoNotOptimize(list.Items().data());
  }
}
BENCHMARK(BM_CollectOnly)->Unit(benchmark::kMillisecond);

// A whole window frame: events, Engine::Frame, drawing and presenting. arg 0: vsync off and no
// frame cap (the cost of a frame); arg 1: vsync on (the frame rate the display gives). CPU
// time is the whole process's, every thread of it.
void BM_WindowFrame(benchmark::State& state) {
  bf::SetLogToStderr(false);
  bf::Engine engine;
  BattlePicture picture(engine);
  bf::SdlWindow window;
  bf::WindowSettings settings;
  settings.vsync = state.range(0) != 0;
  if (!window.Open(engine, settings)) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  engine.app.SetTargetFrameRate(0);
  int frame = 0;
  for (auto _ : state) {
    picture.Move(frame++);
    window.RunFrames(1);
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["vsync"] = window.VsyncActive() ? 1 : 0;
}
BENCHMARK(BM_WindowFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();  // the audio and X threads count too

}  // namespace

BENCHMARK_MAIN();
