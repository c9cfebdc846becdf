#include "app/battle_run.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/kept_file.h"
#include "platform/core/log.h"
#include "platform/engine.h"

namespace bf {

bool BattleRun::Prepare(const CommandLine& options) {
  stage = options.stage;
  if (options.seed) seed = *options.seed;
  if (!options.replay.empty()) {
    ReplayFile file;
    std::string fault;
    if (!ReplayFile::Load(options.replay, file, fault) || !BattleSession::Fits(file, fault)) {
      std::fprintf(stderr, "brickfire: replay %s refused: %s\n", options.replay.c_str(),
                   fault.c_str());
      return false;
    }
    seed = file.seed;
    stage = file.stage;
    replay = std::move(file);
  }
  if (stage == 0 && (options.autopilot || !options.record.empty())) stage = 1;
  return true;
}

void BattleRun::Install(Engine& engine, BattleSession& session, const CommandLine& options) const {
  engine.random.Seed(seed);
  if (replay) session.Replay(*replay);
  // Its own stream: the game's generator runs as it would under a person.
  if (options.autopilot) session.UseAutopilot(seed ^ 0x9E3779B9u, options.autopilotDelay);
  if (replay || options.autopilot) engine.prefs.SuspendWrites();
}

void BattleRun::RunHeadless(Engine& engine, BattleSession& session, const CommandLine& options) {
  const float dt = options.frameTime;
  // A frozen clock (a popup waiting) ends after the frames the time would have taken.
  const long most =
      options.seconds > 0 ? static_cast<long>(std::ceil(options.seconds / dt)) * 4 + 1 : -1;
  for (long frame = 0; most < 0 || frame < most; ++frame) {
    if (engine.app.QuitRequested() || session.Finished()) break;
    if (options.seconds > 0 && engine.clock.Time() >= options.seconds - 1e-9) break;
    engine.Frame(session.NextFrameTime(dt));
  }
}

int BattleRun::Finish(const BattleSession& session, const CommandLine& options, bool headless) {
  if (headless) std::printf("%s\n", session.Summary().Line().c_str());
  std::fflush(stdout);
  if (!options.record.empty() && !session.Recording().Save(options.record)) return 1;
  return 0;
}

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
  const std::string path = KeptFile::FreeName(dir + "/replay-" + stamp, ".txt");
  if (!session.Recording().Save(path)) return {};
  LogInfo("replay", "saved " + path);
  return path;
}

}  // namespace bf
