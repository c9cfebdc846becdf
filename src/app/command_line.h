#pragma once
// The options of the game binary.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/difficulty.h"

namespace bf {

struct CommandLine {
  bool headless = false;
  float frameTime = 1.0f / 60.0f;
  double seconds = 0;         ///< with secondsGiven: stop after this much game time
  bool secondsGiven = false;  ///< --seconds 0 runs no frame
  std::string screenshot;
  double at = 0;
  int stage = 0;  ///< 0: none asked
  std::optional<std::uint32_t> seed;
  std::string dataDir;
  std::string assetsDir;       ///< empty: found beside the binary
  std::string configUrl;       ///< empty: BRICKFIRE_CONFIG_URL, else none
  std::string analyticsUrl;    ///< empty: BRICKFIRE_ANALYTICS_URL, else no upload
  std::string leaderboardUrl;  ///< empty: no leaderboard
  std::string playerName;      ///< checked; empty: none given
  std::string record;          ///< write the battle's replay here
  std::string replay;          ///< play this replay back
  bool autopilot = false;
  float autopilotDelay = 0;  ///< the computer player's reaction time, seconds
  /// The enemies' difficulty for this run, not stored; none: the stored choice.
  std::optional<Difficulty::Level> difficulty;
  std::string exportCode;  ///< print this stage file's share code and stop
  std::string stageCode;   ///< start a battle on the stage this share code carries
  bool help = false;

  /// A headless run longer than this many frames is refused as a typo, not a plan.
  static constexpr double kMaxFrames = 1e8;
  /// Below this the frame time is a typo too (and float would round it away).
  static constexpr double kMinFrameTime = 0.0005;

  /// One option: its name, the word its value is shown as (null for a switch), what it does
  /// (lines joined by '\n') and how it takes its value. The table gives both the parsing and
  /// the help, so neither can forget an option.
  struct Option {
    const char* name;
    const char* value;
    const char* help;
    bool (*apply)(CommandLine& line, const std::string& value, std::string& error);
  };
  static std::span<const Option> Options();

  /// Parses argv[1..]. On a bad option or value, or a headless run that would not end, returns
  /// false with one line in `error`.
  bool Parse(const std::vector<std::string>& args, std::string& error);
  /// The options, one line each.
  static std::string Usage();

 private:
  bool CheckCombination(std::string& error) const;
  bool CheckRunLength(std::string& error) const;
};

}  // namespace bf
