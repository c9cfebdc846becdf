// The window keeps its frame rate whatever the renderer says about vsync: SDL's dummy
// driver presents at once, as a virtual display does, so only the window's own pacing holds
// the loop back. SDL's own software renderer keeps the GL driver (and its leaks) out.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/engine.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

namespace bf {
namespace {

// SDL's dummy video driver and its own software renderer, for one test.
class DummyDisplay {
 public:
  DummyDisplay() {
    for (Env& e : env_) {
      const char* was = std::getenv(e.name);
      e.had = was != nullptr;
      e.before = was ? was : "";
      setenv(e.name, e.value, 1);
    }
  }
  ~DummyDisplay() {
    for (const Env& e : env_) {
      if (e.had) {
        setenv(e.name, e.before.c_str(), 1);
      } else {
        unsetenv(e.name);
      }
    }
  }

 private:
  struct Env {
    const char* name;
    const char* value;
    std::string before;
    bool had;
  } env_[2] = {{"SDL_VIDEODRIVER", "dummy", "", false},
               {"SDL_RENDER_DRIVER", "software", "", false}};
};

WindowSettings SmallWindow() {
  WindowSettings settings;
  settings.width = 320;
  settings.height = 180;
  return settings;
}

TEST(SdlWindow, FramesArePacedEvenWhenVsyncIsAskedFor) {
  DummyDisplay display;
  Engine engine;
  engine.app.SetTargetFrameRate(30);
  SdlWindow window;
  WindowSettings settings = SmallWindow();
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

// A window hidden and shown again between two frames (as one being set up can be) was never
// left while the game ran: only a leave still on when the frame reads it pauses.
TEST(SdlWindow, OnlyALeaveStillOnWhenReadCountsAsLeaving) {
  DummyDisplay display;
  Engine engine;
  SdlWindow window;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // a window of an earlier test going away
  ASSERT_TRUE(window.Open(engine, SmallWindow()));
  int leaves = 0;
  window.GetInput().onFocusLost = [&leaves] { ++leaves; };
  ASSERT_TRUE(window.RunFrames(1));
  EXPECT_EQ(leaves, 0) << "opening the window is no leave";
  SDL_Window* shown = window.Native();
  SDL_HideWindow(shown);
  SDL_ShowWindow(shown);
  ASSERT_TRUE(window.RunFrames(1));
  EXPECT_EQ(leaves, 0);
  SDL_HideWindow(shown);
  ASSERT_TRUE(window.RunFrames(1));
  EXPECT_EQ(leaves, 1);
}

// A battle answers the window's close by pausing; a stop asked of the process must still end
// the game, or a session's end or a service manager could only kill it.
TEST(SdlWindow, AStopSignalEndsTheRun) {
  DummyDisplay display;
  Engine engine;
  SdlWindow window;
  ASSERT_TRUE(window.Open(engine, SmallWindow()));
  window.GetInput().onCloseRequest = [] { return false; };  // as a battle in play answers
  ASSERT_TRUE(window.RunFrames(1));
  std::raise(SIGTERM);
  EXPECT_FALSE(window.RunFrames(1));
}

// A window moved to a display of another scale keeps its size in points and changes its
// pixels: the display's events count as a resize, and so does a change no event told of.
TEST(SdlWindow, APixelSizeChangeWithoutAResizeStillMapsTheInput) {
  DummyDisplay display;
  Engine engine;
  SdlWindow window;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  ASSERT_TRUE(window.Open(engine, SmallWindow()));
  ASSERT_TRUE(window.RunFrames(1));
  int resizes = 0;
  window.GetInput().onResized = [&resizes] { ++resizes; };
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
  SDL_Event turned{};
  turned.type = SDL_DISPLAYEVENT;
  turned.display.event = SDL_DISPLAYEVENT_ORIENTATION;
  for (const SDL_Event& e : {moved, turned}) window.GetInput().HandleEvent(e);
  EXPECT_EQ(resizes, 2);

  SDL_SetWindowSize(window.Native(), 400, 300);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // told of by no event
  ASSERT_TRUE(window.RunFrames(1));
  EXPECT_EQ(engine.app.ScreenSize(), (Vec2{400, 300}));
}

}  // namespace
}  // namespace bf
