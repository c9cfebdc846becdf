// The window keeps its frame rate whatever the renderer says about vsync: SDL's dummy
// driver presents at once, as a virtual display does, so only the window's own pacing holds
// the loop back. SDL's own software renderer keeps the GL driver (and its leaks) out.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/engine.h"
#include "platform/sdl/sdl_window.h"

namespace bf {
namespace {

TEST(SdlWindow, FramesArePacedEvenWhenVsyncIsAskedFor) {
  struct Env {
    const char* name;
    const char* value;
    std::string before;
    bool had;
  } env[] = {{"SDL_VIDEODRIVER", "dummy", "", false}, {"SDL_RENDER_DRIVER", "software", "", false}};
  for (Env& e : env) {
    const char* was = std::getenv(e.name);
    e.had = was != nullptr;
    e.before = was ? was : "";
    setenv(e.name, e.value, 1);
  }
  {
    Engine engine;
    engine.app.SetTargetFrameRate(30);
    SdlWindow window;
    WindowSettings settings;
    settings.width = 320;
    settings.height = 180;
    settings.vsync = true;
    ASSERT_TRUE(window.Open(engine, settings));
    ASSERT_TRUE(window.RunFrames(1));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(window.RunFrames(6));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Six frames at 30 per second, less the little the pacing leaves to a blocking present.
    EXPECT_GE(seconds, 6 * 0.97 / 30 - 0.002);
  }
  for (const Env& e : env) {
    if (e.had) {
      setenv(e.name, e.before.c_str(), 1);
    } else {
      unsetenv(e.name);
    }
  }
}

}  // namespace
}  // namespace bf
