// A replay file played in a real battle: what the reader takes plays to its last frame (or the
// battle's end) with every count in range, and reads back as it was written.
// fuzz-seeds: fuzz/seeds/replay_file/*

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle_fuzzing.h"
#include "platform/headless/headless_runner.h"
#include "replay/battle_session.h"
#include "replay/replay_file.h"
#include "scene/game_scene.h"

namespace {

// Enough for the doors to open and the first tanks to come; a longer replay is cut here.
constexpr long kMostFrames = 240;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bf::ReplayFile file;
  std::string fault;
  if (!bf::ReplayFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), file,
                             fault)) {
    BF_FUZZ_CHECK(!fault.empty(), "a refusal says why");
    return 0;
  }
  BF_FUZZ_CHECK(file.stage >= 1 && file.stage <= 100, "the stage lies in range");
  BF_FUZZ_CHECK(file.frames >= 1 && file.frames <= bf::ReplayFile::kMaxFrames,
                "the frame count lies in range");
  // A fuzzer cannot guess the build and the map's hash; they are checked by Fits, not here.
  file.build = bf::BattleSession::Build();
  BF_FUZZ_CHECK(bf::BattleSession::MapHash(file.stage, file.mapHash), "every stage's map reads");
  BF_FUZZ_CHECK(bf::BattleSession::Fits(file, fault), "a replay of this build and map fits");
  file.frames = std::min(file.frames, kMostFrames);

  bf::Engine& engine = bf::fuzzing::Game();
  engine.random.Seed(file.seed);
  bf::BattleSession session(engine);
  session.Replay(file);
  BF_FUZZ_CHECK(bf::StartBattleScene(engine, file.stage), "a replay's stage starts");
  session.BeginBattle(file.seed);
  long frames = 0;
  // A paused battle still counts its frames, so the replay ends however it paused.
  for (; frames < kMostFrames + 1 && !session.Finished(); ++frames) {
    engine.Frame(session.NextFrameTime(1.0f / 60));
  }
  BF_FUZZ_CHECK(session.Finished(), "a replay ends by its last frame");
  bf::fuzzing::CheckBattle(file.stage);
  return 0;
}
