// run_example NAME [--headless] [--frames N]: shows one example scene in a window, or runs it
// headless for N frames (90 by default) and draws it once off screen, as CI does. Exits 1 when
// anything logged a warning, 2 on a bad command line.

#include <cstdio>
#include <string>

#include "examples/example_scenes.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "scene/game_art.h"

namespace {

int Usage() {
  std::fputs("usage: run_example NAME [--headless] [--frames N]\n  NAME:", stderr);
  for (const std::string& name : bf::ExampleNames()) std::fprintf(stderr, " %s", name.c_str());
  std::fputs("\n", stderr);
  return 2;
}

bool Known(const std::string& name) {
  for (const std::string& known : bf::ExampleNames())
    if (known == name) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !Known(argv[1])) return Usage();
  const std::string name = argv[1];
  bool headless = false;
  int frames = 90;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") {
      headless = true;
    } else if (a == "--frames" && i + 1 < argc) {
      try {
        frames = std::stoi(argv[++i]);
      } catch (const std::exception&) {
        return Usage();
      }
      if (frames < 1) return Usage();
    } else {
      return Usage();
    }
  }

  bf::Engine engine;
  BuildGameAtlas(engine.atlas);
  bf::RegisterExampleScenes(engine.scene);
  if (!engine.scene.Load(name)) return 1;
  if (headless) {
    bf::HeadlessRunner runner(engine);
    runner.StepFrames(frames);
    const bf::Image shot = bf::RenderOffscreen(engine.scene, engine.atlas, 320, 180);
    if (shot.width != 320) return 1;
  } else {
    if (auto audio = bf::SdlAudioOutput::Open()) engine.SetAudioOutput(std::move(audio));
    bf::SdlWindow window;
    if (!window.Open(engine, {})) return 1;
    while (window.RunFrames(1)) {
    }
  }
  const int warnings = bf::LogWarningCount();
  if (warnings > 0) std::fprintf(stderr, "run_example %s: %d warnings\n", name.c_str(), warnings);
  return warnings > 0 ? 1 : 0;
}
