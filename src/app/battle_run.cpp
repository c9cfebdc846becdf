/*
 * Carries a battle from the command line to its result line and replay file. Prepare settles the
 * seed, the stage and an optional replay in the object's fields; Install then hands them to the
 * engine and the session, so it has to come after Prepare and before the first frame. RunHeadless
 * drives frames until the battle or the time is over, and Finish prints the result and saves the
 * recording. ExportCode stands apart and only turns a stage file into a code.
 */
#include "app/battle_run.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "battle/custom_stage.h"
#include "battle/stage_shelf.h"
#include "maps/map_checker.h"
#include "maps/map_json.h"
#include "maps/stage_code.h"
#include "platform/core/kept_file.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/engine.h"
#include "platform/sdl/sdl_platform.h"

namespace bf {
namespace {

// The own stage a replay names: from the code it carries, else from the stages folder.
bool FindOwnStage(const ReplayFile& file, const std::string& dataDir, maps::OwnStage& out,
                  std::string& fault) {
  // A code in the replay settles the matter: if it fails to decode or its hash differs, the stages
  // folder is not searched.
  if (!file.stageCode.empty()) {
    if (!maps::StageCode::Decode(file.stageCode, out, fault)) {
      fault = "its stage code: " + fault;
      return false;
    }
    if (out.ContentHash() == file.ownStage) return true;
    fault = "its stage was edited (content hash " + out.ContentHash() + ", the replay names " +
            file.ownStage + ")";
    return false;
  }
  // Filled by List but not reported; a stage that was skipped simply cannot match.
  std::vector<std::string> skipped;
  if (!dataDir.empty())
    for (ShelfStage& own : StageShelf(dataDir + "/stages").List(skipped))
      if (own.stage.ContentHash() == file.ownStage) {
        out = std::move(own.stage);
        return true;
      }
  fault = "no own stage has content hash " + file.ownStage + " (edited or removed since)";
  return false;
}

}  // namespace

// Prints the stage code for the file at path and returns the process status: 0 when printed, 2
// with one line on stderr otherwise.
int BattleRun::ExportCode(const std::string& path) {
  std::string error;
  const std::optional<std::string> text = ReadFileText(path, maps::MapJson::kMaxBytes, &error);
  maps::OwnStage stage;
  std::string fault = error;
  // The file is tried as an own stage first. If it is no built-in map either, the fault from this
  // first try is the one reported.
  if (text && !maps::OwnStage::Read(*text, stage, fault)) {
    // A built-in map has no name or roster of its own: it takes its file's.
    maps::StageMap map;
    if (maps::MapChecker::CheckText(*text, map).empty()) {
      std::string stem = StageShelf::FileStem(std::filesystem::path(path).stem().string());
      // A stem "map07" becomes the name "MAP07", from which sscanf reads 7 as the roster. A stem
      // of another form, or a number outside 1 to kStageCount, leaves the roster at its default.
      for (char& ch : stem) ch = static_cast<char>(ch == '-' ? ' ' : std::toupper(ch));
      stage.map = map;
      stage.name = stem;
      int n = 0;
      if (std::sscanf(stem.c_str(), "MAP%d", &n) == 1 && n >= 1 && n <= maps::kStageCount)
        stage.roster = n;
      // The text was a good map after all, so the fault of the first try no longer counts.
      fault.clear();
    }
  }
  if (fault.empty()) {
    // Both kinds of file meet the same rules before a code is made; only the first broken rule is
    // shown.
    const std::vector<std::string> rules = stage.Rules();
    if (!rules.empty()) fault = "the stage breaks a rule: " + rules.front();
  }
  if (!fault.empty()) {
    std::fprintf(stderr, "brickfire: --export-code %s: %s\n", path.c_str(), fault.c_str());
    return 2;
  }
  std::printf("%s\n", maps::StageCode::Encode(stage).c_str());
  return 0;
}

// Later sources override earlier ones: the plain options, then a stage code, then a replay. On
// false the reason is already on stderr.
bool BattleRun::Prepare(const CommandLine& options) {
  stage = options.stage;
  if (options.seed) seed = *options.seed;
  if (!options.stageCode.empty()) {
    maps::OwnStage own;
    std::string fault;
    if (!maps::StageCode::Decode(options.stageCode, own, fault)) {
      std::fprintf(stderr, "brickfire: --stage-code: %s\n", fault.c_str());
      failStatus = 2;
      return false;
    }
    // The stage number follows the roster of the own stage, replacing the one from the options.
    CustomStage::Play(own);
    stage = own.roster;
  }
  if (!options.replay.empty()) {
    ReplayFile file;
    std::string fault;
    maps::OwnStage own;
    bool read = ReplayFile::Load(options.replay, file, fault);
    if (read && !file.ownStage.empty()) {
      read = FindOwnStage(file, ResolveDataDir(options.dataDir), own, fault);
      if (read) CustomStage::Play(own);
    }
    if (!read || !BattleSession::Fits(file, fault)) {
      std::fprintf(stderr, "brickfire: replay %s refused: %s\n", options.replay.c_str(),
                   fault.c_str());
      return false;
    }
    // Seed and stage are taken from the replay, whatever the options said, and read before file is
    // moved from.
    seed = file.seed;
    stage = file.stage;
    replay = std::move(file);
  }
  // An autopilot or a recording needs a battle to start, so stage 0 becomes 1 for them.
  if (stage == 0 && (options.autopilot || !options.record.empty())) stage = 1;
  // Checked now, not when the battle is over and its replay would be lost.
  if (std::string why; !options.record.empty() && !KeptFile::CanReplace(options.record, &why)) {
    std::fprintf(stderr, "brickfire: --record %s cannot be written: %s\n", options.record.c_str(),
                 why.c_str());
    failStatus = 2;
    return false;
  }
  return true;
}

void BattleRun::Install(Engine& engine, BattleSession& session, const CommandLine& options) const {
  engine.random.Seed(seed);
  if (options.difficulty) Difficulty::PlayWithoutStoring(options.difficulty);
  if (replay) {
    // Comes after the option's difficulty, so the replay's own one wins; with another the battle
    // could run differently from the recorded one.
    Difficulty::PlayWithoutStoring(replay->difficulty);
    session.Replay(*replay);
  }
  // Its own stream: the game's generator runs as it would under a person.
  if (options.autopilot) session.UseAutopilot(seed ^ 0x9E3779B9u, options.autopilotDelay);
  // A replayed or autopiloted battle must not change the preferences stored for the player.
  if (replay || options.autopilot) engine.prefs.SuspendWrites();
}

void BattleRun::RunHeadless(Engine& engine, BattleSession& session, const CommandLine& options) {
  const float dt = options.frameTime;
  // A frozen clock (a popup waiting) ends after the frames the time would have taken.
  const long most =
      options.seconds > 0 ? static_cast<long>(std::ceil(options.seconds / dt)) * 4 + 1 : -1;
  // With 10 seconds at 0.5 a frame the bound is 20 * 4 + 1 = 81 frames. Without a time limit it is
  // -1, and only a quit or a finished session ends the loop.
  for (long frame = 0; most < 0 || frame < most; ++frame) {
    if (engine.app.QuitRequested() || session.Finished()) break;
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame.
    if (options.seconds > 0 && engine.clock.Time() >= options.seconds - 1e-9) break;
    engine.Frame(session.NextFrameTime(dt));
  }
}

// Returns the process status: 1 when the recording could not be saved, by which time the result
// line is already out.
int BattleRun::Finish(const BattleSession& session, const CommandLine& options, bool headless) {
  if (headless) std::printf("%s\n", session.Summary().Line().c_str());
  std::fflush(stdout);
  if (!options.record.empty() && !session.Recording().Save(options.record)) return 1;
  return 0;
}

// Returns the path written, or an empty string when there is no data folder, no frame was recorded
// or the save failed.
std::string BattleRun::SaveInDataFolder(const BattleSession& session) {
  const std::string& dir = Engine::Get().app.DataDir();
  if (dir.empty() || session.Recording().frames == 0) {
    LogWarning("replay", dir.empty() ? "no data folder to save the replay in"
                                     : "no battle played yet; no replay to save");
    return {};
  }
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  // Two saves in one second keep two files.
  std::string path = KeptFile::FreeName(dir + "/replay-" + stamp, ".txt");
  if (!session.Recording().Save(path)) return {};
  LogInfo("replay", "saved " + path);
  return path;
}

}  // namespace bf
