// Whole battles of the computer player, recorded and played back headless, and the game
// binary's replay options end to end.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/game_controller.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/render/sprite_animator.h"
#include "platform/ui/ui_text.h"
#include "player/player.h"
#include "replay/autopilot_battle.h"
#include "replay/battle_session.h"
#include "replay/replay_file.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"
#include "support/game_binary.h"
#include "ui/popup_page.h"
#include "ui/ui_manager.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// Battles are reached through statics such as GameController::Instance, so each test begins and
// ends with them reset. A test that replays what it has just recorded also resets in between, or
// the replay would start from what the first battle left behind.
class AutopilotBattles : public ::testing::Test {
 protected:
  void SetUp() override { StaticResets::ResetAll(); }
  void TearDown() override { StaticResets::ResetAll(); }
};

TEST_F(AutopilotBattles, ARecordedBattleReplaysToTheSameEnd) {
  // Stage, seed and frame length all vary. Replay is handed nothing but the file, so the case at
  // 30 frames a second passes only if the frame time travels in the recording.
  const struct {
    int stage;
    std::uint32_t seed;
    float frameTime;
  } cases[] = {{1, 1, 1.0f / 60}, {10, 2, 1.0f / 60}, {25, 3, 1.0f / 30}};
  for (const auto& c : cases) {
    const AutopilotBattle played = AutopilotBattle::Play(c.stage, c.seed, c.frameTime, 60);
    ASSERT_GT(played.recording.frames, 60) << "stage " << c.stage;
    // Through the text, as a file would carry it.
    ReplayFile file;
    std::string fault;
    ASSERT_TRUE(ReplayFile::Parse(played.recording.Write(), file, fault)) << fault;
    StaticResets::ResetAll();
    const AutopilotBattle replayed = AutopilotBattle::Replay(file);
    EXPECT_EQ(replayed.summary.Line(), played.summary.Line()) << "stage " << c.stage;
    EXPECT_EQ(replayed.recording.frames, played.recording.frames) << "the same last frame";
    EXPECT_EQ(replayed.recording.Write(), played.recording.Write()) << "the same inputs read";
    // Two battles in which nothing happened would also compare equal, so at least one kill or lost
    // life is required.
    EXPECT_GT(played.summary.kills + played.livesLost, 0) << "something happened";
  }
}

// A window runs on after the battle is decided (the popup waits); the line kept at the deciding
// frame is still the one its recording replays to, so that is the line the leaderboard gets.
TEST_F(AutopilotBattles, TheDecidedLineIsTheOneItsRecordingReplaysTo) {
  // Declared outside the block so that they outlive the engine and session, which are destroyed at
  // its closing brace, before the statics are reset for the replay.
  ReplayFile recording;
  std::string decided, later;
  {
    Engine engine;
    engine.prefs.SuspendWrites();
    BuildGameAtlas(engine.atlas);
    BattleSession session(engine);
    engine.random.Seed(1);
    // The computer player gets a different seed from the battle's: 1 ^ 0x9E3779B9 is 0x9E3779B8.
    // The tests here that build a session keep one order: autopilot or replay chosen first, then
    // StartBattleScene, then BeginBattle.
    session.UseAutopilot(1 ^ 0x9E3779B9u);
    ASSERT_TRUE(StartBattleScene(engine, 1));
    session.BeginBattle(1);
    // The cap is 36000 frames, ten minutes of play; the assertion below tells a decided battle
    // from one that ran out of frames.
    for (int frame = 0; frame < 60 * 600 && !session.Finished(); ++frame) engine.Frame(1.0f / 60);
    ASSERT_TRUE(session.Finished());
    // Four more seconds of frames past the decision, so that the live summary can move away from
    // the kept one.
    for (int frame = 0; frame < 240; ++frame) engine.Frame(1.0f / 60);
    ASSERT_TRUE(session.DecidedSummary());
    decided = session.DecidedSummary()->Line();
    later = session.Summary().Line();
    // Taken after the extra frames as well, so the replay has to stop at the deciding frame and
    // not at the last one the engine ran.
    recording = session.Recording();
  }
  // If both lines were equal, the comparison with the replay could not tell which of them it
  // reproduces.
  EXPECT_NE(later, decided) << "the clock ran on";
  StaticResets::ResetAll();
  EXPECT_EQ(AutopilotBattle::Replay(recording).summary.Line(), decided);
}

// NEXT carries the tank over: the next battle's recording says so, and its replay begins
// with that tank, not a fresh one.
TEST_F(AutopilotBattles, ABattleEnteredWithNextKeepsTheTankItBeganWith) {
  ReplayFile recording;
  {
    Engine engine;
    engine.prefs.SuspendWrites();
    BuildGameAtlas(engine.atlas);
    BattleSession session(engine);
    engine.random.Seed(3);
    session.UseAutopilot(3);
    ASSERT_TRUE(StartBattleScene(engine, 6));
    session.BeginBattle(3);
    for (int frame = 0; frame < 60 * 5; ++frame) engine.Frame(1.0f / 60);
    Player& tank = *GameController::Instance->Player1;
    // Life, level and gun are written straight into the running battle's tank; these are the
    // values the next recording must begin with.
    tank.Life = 1;
    tank.Level = 4;
    tank.HasGun = true;
    // The popup's handler is called directly, so stage 6 need not be won first.
    UiManager::Instance->PopupPage->OnButtonNextClick();
    // A second of frames lets the next battle begin; the session's recording is then that
    // battle's, which is why the stage expected below is 6 + 1 = 7.
    for (int frame = 0; frame < 60; ++frame) engine.Frame(1.0f / 60);
    recording = session.Recording();
  }
  EXPECT_EQ(recording.stage, 7);
  EXPECT_EQ(recording.lives, 1);
  EXPECT_EQ(recording.level, 4);
  EXPECT_TRUE(recording.gun);
  StaticResets::ResetAll();
  Engine engine;
  engine.prefs.SuspendWrites();
  BattleSession session(engine);
  // The recording goes in before the scene starts, and no frame runs after BeginBattle, so the
  // checks see the tank exactly as the start of the battle set it up.
  session.Replay(recording);
  ASSERT_TRUE(StartBattleScene(engine, recording.stage));
  session.BeginBattle(recording.seed);
  const Player& tank = *GameController::Instance->Player1;
  EXPECT_EQ(tank.Life, 1);
  EXPECT_EQ(tank.Level, 4);
  EXPECT_TRUE(tank.HasGun);
  // The test never set the bullet limit, the animation state or the life text, so these show that
  // the carried values were applied to the tank and the screen, not merely stored.
  EXPECT_EQ(tank.MaxNumBullet, 2);
  EXPECT_EQ(tank._ani->State(), "Tank1-4");
  EXPECT_EQ(GameController::Instance->LifeView->text, "1");
}

TEST_F(AutopilotBattles, AReplayWithOneInputChangedEndsDifferently) {
  const AutopilotBattle played = AutopilotBattle::Play(1, 1, 1.0f / 60, 60);
  // A copy, so the untouched recording's result is still there to compare with.
  ReplayFile changed = played.recording;
  // The first time the tank is sent somewhere, it goes the other way, for as long as that
  // drive is held (each change carries every input, so the drive is in all of them).
  bool flipping = false;
  // The original drive is remembered because the loop overwrites each change as it goes; later
  // ones are compared with these values.
  float horizontal = 0, vertical = 0;
  for (ReplayChange& change : changed.changes) {
    const bool moving = change.inputs.horizontal != 0 || change.inputs.vertical != 0;
    if (!flipping && moving) {
      flipping = true;
      horizontal = change.inputs.horizontal, vertical = change.inputs.vertical;
    }
    if (!flipping) continue;
    // The first change with another direction ends the flip and everything after it stays as
    // recorded: horizontals 0, 1, 1, 0 become 0, -1, -1, 0.
    if (change.inputs.horizontal != horizontal || change.inputs.vertical != vertical) break;
    change.inputs.horizontal = -horizontal;
    change.inputs.vertical = -vertical;
  }
  StaticResets::ResetAll();
  const AutopilotBattle replayed = AutopilotBattle::Replay(changed);
  // The counterpart of the equality tests: it shows that the result line depends on the inputs.
  EXPECT_NE(replayed.summary.Line(), played.summary.Line());
}

TEST_F(AutopilotBattles, APauseBetweenFramesIsRecordedAndReplayed) {
  ReplayFile recording;
  std::string line;
  {
    Engine engine;
    engine.prefs.SuspendWrites();
    BattleSession session(engine);
    engine.random.Seed(5);
    session.UseAutopilot(6);
    ASSERT_TRUE(StartBattleScene(engine, 4));
    session.BeginBattle(5);
    // Stops early if the battle is decided, so a call may run fewer than n frames.
    auto frames = [&](int n) {
      for (int i = 0; i < n && !session.Finished(); ++i) engine.Frame(1.0f / 60);
    };
    frames(400);
    // As a click or the window losing focus would, between two frames.
    GameController::Instance->ButtonPauseClick(nullptr);
    frames(90);
    // Called between frames, as the pause was, after 90 frames (1.5 s) of standing paused.
    UiManager::Instance->PopupPage->OnButtonResumeClick();
    frames(600);
    recording = session.Recording();
    line = session.Summary().Line();
  }
  const std::string text = recording.Write();
  // Checked before the replay, so a pause missing from the recording fails here with the text
  // shown, not later as an unexplained difference in the result.
  EXPECT_NE(text.find(" Pause=1"), std::string::npos) << text;
  EXPECT_NE(text.find(" Pause=2"), std::string::npos);
  StaticResets::ResetAll();
  const AutopilotBattle replayed = AutopilotBattle::Replay(recording);
  EXPECT_EQ(replayed.summary.Line(), line);
  EXPECT_EQ(replayed.recording.Write(), text);
}

TEST_F(AutopilotBattles, TheComputerPlayerWinsStageOneInMostSeeds) {
  int won = 0;
  // Every battle's result line is gathered, so a failure of the count below shows how all ten
  // went.
  std::string lines;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    StaticResets::ResetAll();
    const AutopilotBattle b = AutopilotBattle::Play(1, seed);
    won += b.summary.outcome == "won";
    lines += b.summary.Line() + "\n";
    EXPECT_NE(b.summary.outcome, "running") << "seed " << seed << " never ended";
  }
  EXPECT_GE(won, 7) << lines;
}

TEST_F(AutopilotBattles, AReactionDelayActsOnWhatWasSeenThatLongAgo) {
  // The same seed plays the same opening, so the first input differs only by the delay.
  auto firstMove = [](float delay) {
    StaticResets::ResetAll();
    AutopilotBattle::Plan plan;
    plan.maxSeconds = 10;
    plan.delay = delay;
    const AutopilotBattle b = AutopilotBattle::Play(1, 1, plan);
    for (const ReplayChange& change : b.recording.changes)
      if (change.inputs.horizontal != 0 || change.inputs.vertical != 0) return change.frame;
    // The L is needed: both returns must have the same type for the lambda's return type to be
    // deduced.
    return -1L;
  };
  const long now = firstMove(0), late = firstMove(0.3f);
  // Only the undelayed run is checked for -1; a delayed run that never moved would give a negative
  // difference and fail the comparison with 18.
  ASSERT_GE(now, 0);
  EXPECT_EQ(late - now, 18) << "0.3 s at 60 frames a second";
}

// The game binary: what a headless run prints, and the replays it refuses.
class ReplayCommandLine : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("bf-replays-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  using Run = test::GameRun;
  Run Game(const std::string& args) { return test::RunGame(dir, "--headless " + args); }
  static std::string Read(const fs::path& path) { return test::ReadText(path); }
};

TEST_F(ReplayCommandLine, MissingAssetsAreOneLineNamingTheFolderAndTheWayToPointAtIt) {
  // The folder exists but is empty, so it is the missing contents that are reported, not a wrong
  // path.
  const fs::path empty = dir / "no-assets";
  fs::create_directories(empty);
  const Run run = Game("--seconds 1 --assets " + empty.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(empty.string()), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--assets DIR or BRICKFIRE_ASSETS_DIR"), std::string::npos) << run.err;
}

TEST_F(ReplayCommandLine, ARecordPathThatCannotBeWrittenIsRefusedBeforeTheBattle) {
  // A battle of an hour would be played first and its replay lost at the end.
  fs::create_directories(dir / "taken");
  // Two ways to be unwritable: the parent folder does not exist, or the path is itself a folder.
  for (const std::string& path :
       {(dir / "no-folder" / "r.txt").string(), (dir / "taken").string()}) {
    const Run run = Game("--stage 1 --seconds 3600 --record " + path);
    // A refused argument exits with 2, while missing assets and a bad replay exit with 1.
    EXPECT_EQ(run.status, 2) << path;
    // rfind from position 0 can match only at the very start, so this is a "starts with" test.
    EXPECT_EQ(run.err.rfind("brickfire: --record " + path + " cannot be written: ", 0), 0u)
        << run.err;
    EXPECT_EQ(run.out, "") << "no battle was played";
  }
  const std::string file = (dir / "ok.txt").string();
  ASSERT_EQ(Game("--stage 1 --seconds 1 --record " + file).status, 0);
  EXPECT_TRUE(fs::exists(file));
  // A name beginning with a dot would be a trial file left behind by the check for writing, in the
  // refused runs or the good one.
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << "the check left " << entry.path();
  }
}

TEST_F(ReplayCommandLine, ARecordedRunReplaysToTheSameResultLine) {
  const std::string file = (dir / "battle.txt").string();
  const Run recorded = Game("--stage 5 --seed 9 --autopilot --seconds 20 --record " + file);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  ASSERT_EQ(recorded.out.rfind("result: stage=5 ", 0), 0u) << recorded.out;
  EXPECT_EQ(std::count(recorded.out.begin(), recorded.out.end(), '\n'), 1) << recorded.out;
  // No stage, seed or length is given: all of them have to come from the file.
  const Run replayed = Game("--replay " + file);
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, recorded.out);
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json")) << "no person played: nothing stored";
}

// A replay keeps its own frame times (a window's vary), with or without a screenshot.
TEST_F(ReplayCommandLine, AScreenshotOfAReplayPlaysTheSameFrames) {
  const std::string file = (dir / "battle.txt").string();
  // Frames of 0.03 s make five seconds about 167 frames, where 1/60 would make 300, so a replay
  // run at the usual rate would not pass for this one.
  ASSERT_EQ(
      Game("--stage 5 --seed 9 --autopilot --seconds 8 --frame-time 0.03 --record " + file).status,
      0);
  const Run seconds = Game("--replay " + file + " --seconds 5");
  const Run shot =
      Game("--replay " + file + " --screenshot " + (dir / "at5.png").string() + " --at 5");
  ASSERT_EQ(shot.status, 0) << shot.err;
  EXPECT_EQ(shot.out, seconds.out);
  EXPECT_TRUE(fs::exists(dir / "at5.png"));
}

TEST_F(ReplayCommandLine, ABadReplayIsRefusedWithOneLineNamingTheFault) {
  const std::string good = (dir / "good.txt").string();
  ASSERT_EQ(Game("--stage 2 --autopilot --seconds 3 --record " + good).status, 0);
  std::string text = Read(good);
  const auto write = [&](const char* name, const std::string& body) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game opens it.
    std::ofstream((dir / name).string()) << body;
    return (dir / name).string();
  };
  std::string otherStage = text;
  // Only the stage number changes; the rest still describes stage 2's battle. If the text sought
  // were absent, replace would throw and fail the test.
  otherStage.replace(otherStage.find("stage 2"), 7, "stage 3");
  std::string unknown = text;
  unknown.replace(unknown.find(" Fire1="), 7, " Jump=");
  // Each file has one fault and the phrase its refusal must contain. The huge one is the valid
  // text with 5 << 20 (5242880) newlines added, so only its size is wrong.
  const struct {
    std::string file;
    const char* names;
  } cases[] = {
      {write("truncated.txt", text.substr(0, text.size() / 2)), "truncated"},
      {write("other-stage.txt", otherStage), "another map"},
      {write("unknown.txt", unknown), "unknown input \"Jump\""},
      {write("huge.txt", text + std::string(5 << 20, '\n')), "more than a replay's"},
  };
  for (const auto& c : cases) {
    const Run run = Game("--replay " + c.file);
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_NE(run.err.find(c.names), std::string::npos) << c.file << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

}  // namespace
}  // namespace bf
