// A preferences file taken through a start: the level page with its buttons and the start
// count, then a battle on the stored stage. Whatever the file held, every stored number the
// game uses lies in range and the file left behind reads back.
// fuzz-seeds: fuzz/seeds/preferences/*

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "battle/game_data.h"
#include "battle_fuzzing.h"
#include "platform/core/preferences.h"
#include "platform/headless/headless_runner.h"
#include "scene/game_scene.h"
#include "ui/ui_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path folder = bf::fuzzing::Scratch("prefs-battle");
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  const std::string file = (folder / "prefs.json").string();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  bf::Engine& engine = bf::fuzzing::Game();
  engine.prefs.Open(file);
  const int before = engine.prefs.ReadInt("PlayCount", 1);
  BF_FUZZ_CHECK(bf::OpenGameScene(engine), "the level page opens on any preferences");
  // Past the start count's delay, in the longest frames the clock takes.
  bf::HeadlessRunner(engine, 0.1f).StepFrames(35);
  const int after = engine.prefs.ReadInt("PlayCount", 1);
  BF_FUZZ_CHECK(after == std::clamp(before, 1, std::numeric_limits<int>::max() - 1) + 1,
                "the start count moves on by one and stays an int");

  const int stage = bf::GameData::State();
  BF_FUZZ_CHECK(stage >= bf::GameData::kFirstStage && stage <= bf::GameData::kLastStage,
                "the stored stage lies in range");
  BF_FUZZ_CHECK(bf::StartBattleScene(engine, stage), "the stored stage starts");
  bf::HeadlessRunner(engine).StepFrames(90);
  bf::fuzzing::CheckBattle(stage);

  engine.prefs.Save();
  bf::Preferences again;
  again.Open(file);
  BF_FUZZ_CHECK(again.Serialize() == engine.prefs.Serialize(), "what was saved reads back");
  engine.prefs.Open("");
  return 0;
}
