#pragma once
// What the battle targets share: one headless engine for the whole run, a scratch folder, and
// a check that fails the run loudly. Not a target itself (no "_fuzz" in its name).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "replay/battle_summary.h"
#include "scene/game_art.h"

namespace bf::fuzzing {

/// A broken promise of a reader: said on stderr and trapped, so libFuzzer keeps the input.
#define BF_FUZZ_CHECK(condition, what)                                        \
  do {                                                                        \
    if (!(condition)) {                                                       \
      std::fprintf(stderr, "fuzz check failed: %s (%s)\n", what, #condition); \
      __builtin_trap();                                                       \
    }                                                                         \
  } while (0)

/// A folder of this process's own, removed at exit.
inline const std::filesystem::path& Scratch(const char* name) {
  static const std::filesystem::path folder = [name] {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("brickfire-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(nullptr), ec);
    });
    return dir;
  }();
  return folder;
}

/// The engine of the whole run, its atlas made once; program-wide state is reset per input.
inline Engine& Game() {
  static Engine* engine = [] {
    SetLogToStderr(false);
    auto* e = new Engine;
    BuildGameAtlas(e->atlas);
    return e;
  }();
  StaticResets::ResetAll();
  return *engine;
}

/// The battle's numbers as a player would read them, each where the game can put it.
inline void CheckBattle(int stage) {
  const BattleSummary summary = BattleSummary::Of(0);
  BF_FUZZ_CHECK(summary.stage == stage, "the battle is on its stage");
  BF_FUZZ_CHECK(summary.score >= 0 && summary.lives >= 0 && summary.kills >= 0 &&
                    summary.kills <= 20 && summary.gifts >= 0,
                "the battle's counts lie in range");
  const GameController* controller = GameController::Instance.Get();
  BF_FUZZ_CHECK(controller, "a battle has its controller");
  BF_FUZZ_CHECK(controller->NumRow >= 1 && controller->NumRow <= 56 && controller->NumCol >= 1 &&
                    controller->NumCol <= 56,
                "the field fits the grid");
}

}  // namespace bf::fuzzing
