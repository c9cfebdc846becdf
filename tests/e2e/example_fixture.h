/*
 * Lets tests drive scenes with SDL events instead of calling the input code directly. The static
 * helpers push key, finger and mouse events onto SDL's queue, where they wait until Frame hands
 * them to the input and steps the runner once. SDL itself is started once per suite, while the
 * engine is new for each test.
 */
#pragma once
// A headless engine with the game's atlas and the example scenes, and SDL's event queue.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "examples/example_scenes.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/sdl_input.h"
#include "platform/ui/ui_pointer.h"
#include "scene/game_art.h"

namespace bf::test {

class ExampleFixture : public ::testing::Test {
 protected:
  static constexpr float kWidth = 1280, kHeight = 720;

  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  ExampleFixture() {
    // The queue outlives a single test, so events left unread by the last one are dropped here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SetLogToStderr(false);
    BuildGameAtlas(engine.atlas);
    RegisterExampleScenes(engine.scene);
    input.SetSizes({kWidth, kHeight}, {kWidth, kHeight});
  }
  ~ExampleFixture() override { SetLogToStderr(true); }

  void Load(const std::string& example) {
    // Taken before loading, so warnings logged by the load itself count as new.
    warningsBefore = LogWarningCount();
    ASSERT_TRUE(engine.scene.Load(example));
  }
  /// Hands the queued SDL events to the input, then runs one frame.
  void Frame() {
    input.PollEvents();
    runner.Step();
  }
  int NewWarnings() const { return LogWarningCount() - warningsBefore; }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    Push(e);
  }
  static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    // SDL gives touch positions as fractions of the window: x = 640 becomes 0.5. Mouse events
    // below keep pixels.
    e.tfinger.x = x / kWidth;
    e.tfinger.y = y / kHeight;
    Push(e);
  }
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }

  // The engine must stay first: the members after it are built from it or its parts, and are
  // destroyed before it.
  Engine engine;
  HeadlessRunner runner{engine};
  UiPointerRouter router{engine.scene};
  SdlInput input{engine.input, router};
  int warningsBefore = 0;
};

}  // namespace bf::test
