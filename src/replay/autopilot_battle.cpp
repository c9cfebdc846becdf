/*
 * Plays one battle from start to end with the computer player or a recording at the keys. The
 * public entry points put their settings in a Plan and meet in Run, which starts the stage on a
 * fresh engine and steps frames until the session reports an end or a limit is hit. The summary
 * and recording are then taken from the session.
 */
#include "replay/autopilot_battle.h"

#include "battle/game_controller.h"
#include "platform/engine.h"
#include "player/player.h"
#include "replay/battle_session.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"

namespace bf {
namespace {

// The computer player's own stream, apart from the game's.
constexpr std::uint32_t kAutopilotSalt = 0x9E3779B9u;

}  // namespace

AutopilotBattle AutopilotBattle::Play(int stage, std::uint32_t seed, float frameTime,
                                      double maxSeconds) {
  Plan plan;
  plan.frameTime = frameTime;
  plan.maxSeconds = maxSeconds;
  return Run(stage, seed, plan, nullptr);
}

AutopilotBattle AutopilotBattle::Play(int stage, std::uint32_t seed, const Plan& plan) {
  return Run(stage, seed, plan, nullptr);
}

AutopilotBattle AutopilotBattle::Replay(const ReplayFile& replay) {
  Plan plan;
  plan.frameTime = replay.frameTime;
  // Too long to be reached: the recording's frame count ends the run, through Finished().
  plan.maxSeconds = 1e9;
  plan.difficulty = replay.difficulty;
  return Run(replay.stage, replay.seed, plan, &replay);
}

AutopilotBattle AutopilotBattle::Run(int stage, std::uint32_t seed, const Plan& plan,
                                     const ReplayFile* replay) {
  const float frameTime = plan.frameTime;
  const double maxSeconds = plan.maxSeconds;
  AutopilotBattle out;
  Engine engine;
  engine.prefs.SuspendWrites();
  Difficulty::PlayWithoutStoring(plan.difficulty);
  BuildGameAtlas(engine.atlas);
  BattleSession session(engine);
  engine.random.Seed(seed);
  if (replay) {
    session.Replay(*replay);
  } else {
    session.UseAutopilot(seed ^ kAutopilotSalt, plan.delay, plan.idle);
  }
  if (!StartBattleScene(engine, stage)) return out;
  out.started = true;
  // Comes after the scene, whose controller and tank it reads, and before the first frame, where
  // Feed would take an unannounced battle for a new one and draw another seed.
  session.BeginBattle(seed);
  const GameController* gc = GameController::Instance.Get();
  int lastLife = gc && gc->Player1 ? gc->Player1->Life : 0;
  // A clock stopped under a popup must not hold the run forever.
  const double most = maxSeconds / frameTime * 2 + 600;
  // For 900 seconds at 1/60, `most` is 108600 frames: twice the 54000 needed, plus 600.
  for (double frame = 0; frame < most && !session.Finished() && engine.clock.Time() < maxSeconds &&
                         !engine.app.QuitRequested();
       ++frame) {
    engine.Frame(session.NextFrameTime(frameTime));
    const int life = gc && gc->Player1 ? gc->Player1->Life : 0;
    // Only drops count: 3 to 2 adds one, a gained life just moves the mark.
    if (life < lastLife) out.livesLost += lastLife - life;
    lastLife = life;
  }
  out.summary = session.Summary();
  // The castle fell while lives were left; else the last life went.
  if (out.summary.outcome == "lost")
    out.cause = out.summary.lives > 0 ? Cause::Castle : Cause::Lives;
  out.recording = session.Recording();
  return out;
}

}  // namespace bf
