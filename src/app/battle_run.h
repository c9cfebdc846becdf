#pragma once
// The run's battle as a replay: what --record, --replay and --autopilot ask, and the frames of
// a headless run that end with its result line.

#include <cstdint>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "replay/battle_session.h"
#include "replay/replay_file.h"

namespace bf {

class Engine;

/// What the command line asks of the run's battles.
struct BattleRun {
  /// The seed when none is given, so runs without --seed repeat.
  static constexpr std::uint32_t kDefaultSeed = 20261223u;

  std::optional<ReplayFile> replay;
  std::uint32_t seed = kDefaultSeed;
  int stage = 0;  ///< the battle to start at once; 0 for the menus
  /// The exit status when Prepare refuses: 2 for a bad stage code, 1 for a refused replay.
  int failStatus = 1;

  /// Reads and checks --replay and --stage-code (an own stage is then set for the battle);
  /// false with one line on stderr when it does not fit.
  bool Prepare(const CommandLine& options);
  /// --export-code: prints the share code of a stage file (ours, or a built-in map); exit
  /// status 0, or 2 with one line on stderr naming the fault.
  static int ExportCode(const std::string& path);
  /// Sets the session up before the scene: the seed, the computer player or the replay, and
  /// preferences kept off disk when no person plays.
  void Install(Engine& engine, BattleSession& session, const CommandLine& options) const;
  /// Frames until the battle ends (a replay: its last frame), --seconds pass or the app quits.
  static void RunHeadless(Engine& engine, BattleSession& session, const CommandLine& options);
  /// After the frames: the result line of a headless run and the --record file.
  static int Finish(const BattleSession& session, const CommandLine& options, bool headless);
  /// Saves the last battle's replay in the data folder (F9); the path, or "" (logged).
  static std::string SaveInDataFolder(const BattleSession& session);
};

}  // namespace bf
