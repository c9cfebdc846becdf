/*
 * Turns the program's arguments into the fields of one CommandLine, or into a single line of error
 * text. One table holds an option's name, help text and a small function that checks its value and
 * sets its field; Parse walks the arguments and looks them up there, and Usage prints the same
 * table. Once the arguments are all read, two checks look at the options together: which ones
 * contradict each other, and whether a headless run has an end within the frame limit. Parsing
 * stops at the first fault, so after a false the fields are only partly filled.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "services/http_address.h"
#include "services/player_name.h"

namespace bf {
namespace {

// The whole text must be a number: strtod leaves `end` at the first character it can't use, so
// "5s" fails. errno catches values out of double's range, and isfinite refuses "inf" and "nan",
// which strtod accepts. `out` is written even when the result is false.
bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// A single dash does not count, so "--seed -5" passes "-5" on as a value and the range check
// refuses it with its own message.
bool IsOption(const std::string& text) {
  return text.starts_with("--") || text == "-h";
}

// Base 10 only, and "1.5" fails at the point. A number too big for long long sets errno, so the
// clamped result strtoll then returns is not taken for a real one. `out` may hold a refused
// number; callers pass a local and copy it after a true.
bool ParseInteger(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0' && out >= min && out <= max;
}

// %g keeps six significant digits and drops trailing zeros: 1/60 prints as 0.0166667 and 1e8 as
// 1e+08.
std::string FormatSeconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Each value option's check: the value's text in, the field set or one line in `error`.
bool Seconds(const char* name, const std::string& v, double& out, std::string& error) {
  // Parses straight into the caller's field, so a refused number stays there; the false makes
  // Parse give up.
  if (ParseNumber(v, out) && out >= 0 && out <= 1e6) return true;
  error = std::string(name) + ": \"" + v + "\" is not a number of seconds from 0";
  return false;
}

bool NonEmpty(const char* name, const char* what, const std::string& v, std::string& out,
              std::string& error) {
  // An empty argument, as in --record "", does get this far. Storing it would look the same as the
  // option not being given, because an empty string in these fields means just that.
  if (v.empty()) {
    error = std::string(name) + " needs " + what;
    return false;
  }
  out = v;
  return true;
}

// The parsed address is dropped; only the text is kept, once it is known to parse.
bool Address(const char* name, const std::string& v, std::string& out, std::string& error) {
  std::string why;
  if (!HttpAddress::Parse(v, &why)) {
    error = std::string(name) + ": \"" + v + "\": " + why;
    return false;
  }
  out = v;
  return true;
}

using Line = CommandLine;

// Usage lists the options in this order. A null second entry marks a switch, whose function gets
// an empty value. The lambdas capture nothing, which lets them convert to the plain function
// pointer in Option.
constexpr CommandLine::Option kOptions[] = {
    {"--headless", nullptr, "no window, no sound card; fixed frame time, as fast as it can",
     [](Line& l, const std::string&, std::string&) { return l.headless = true; }},
    {"--frame-time", "S", "the fixed frame time of a headless run (default 1/60 s)",
     [](Line& l, const std::string& v, std::string& error) {
       double d = 0;
       // Checked as a double, before the narrowing to float. The lower limit also keeps the
       // divisor in CheckRunLength above zero.
       if (!ParseNumber(v, d) || d < Line::kMinFrameTime || d > 1) {
         error = "--frame-time: \"" + v + "\" is not a number of seconds from " +
                 FormatSeconds(Line::kMinFrameTime) + " to 1";
         return false;
       }
       l.frameTime = static_cast<float>(d);
       return true;
     }},
    {"--seconds", "S",
     "stop after S seconds of game time (a headless run needs it or\n--screenshot)",
     [](Line& l, const std::string& v, std::string& error) {
       // The flag takes the check's result, which is how "--seconds 0" stays distinct from no
       // --seconds at all.
       return l.secondsGiven = Seconds("--seconds", v, l.seconds, error);
     }},
    {"--screenshot", "FILE", "render the frame at --at seconds to a PNG and stop (headless)",
     [](Line& l, const std::string& v, std::string& error) {
       return NonEmpty("--screenshot", "a file name", v, l.screenshot, error);
     }},
    {"--at", "S", "when to take the screenshot (game time, default 0)",
     [](Line& l, const std::string& v, std::string& error) {
       return Seconds("--at", v, l.at, error);
     }},
    {"--stage", "N", "start a battle on stage N at once (1 to 100)",
     [](Line& l, const std::string& v, std::string& error) {
       long long n = 0;
       // 0 is refused here because the field uses it for "none asked".
       if (!ParseInteger(v, 1, 100, n)) {
         error = "--stage: \"" + v + "\" is not a stage from 1 to 100";
         return false;
       }
       l.stage = static_cast<int>(n);
       return true;
     }},
    {"--seed", "N", "seed the game's random generator",
     [](Line& l, const std::string& v, std::string& error) {
       long long n = 0;
       // The limit is the largest 32-bit value, so the cast below loses nothing, and -1 is refused
       // instead of wrapping round to it.
       if (!ParseInteger(v, 0, 4294967295LL, n)) {
         error = "--seed: \"" + v + "\" is not a whole number from 0 to 4294967295";
         return false;
       }
       l.seed = static_cast<std::uint32_t>(n);
       return true;
     }},
    {"--data-dir", "DIR", "the data folder (preferences, log); or BRICKFIRE_DATA_DIR",
     [](Line& l, const std::string& v, std::string& error) {
       return NonEmpty("--data-dir", "a folder", v, l.dataDir, error);
     }},
    {"--record", "FILE", "write the battle's replay to FILE",
     [](Line& l, const std::string& v, std::string& error) {
       return NonEmpty("--record", "a file name", v, l.record, error);
     }},
    {"--replay", "FILE", "play a replay back (headless or in a window)",
     [](Line& l, const std::string& v, std::string& error) {
       return NonEmpty("--replay", "a file name", v, l.replay, error);
     }},
    {"--autopilot", nullptr, "the computer player drives the tank (seeded by --seed)",
     [](Line& l, const std::string&, std::string&) { return l.autopilot = true; }},
    {"--autopilot-delay", "S",
     "the computer player reacts S seconds late, as a person would\n(0 to 2; implies --autopilot)",
     [](Line& l, const std::string& v, std::string& error) {
       double d = 0;
       if (!ParseNumber(v, d) || d < 0 || d > 2) {
         error = "--autopilot-delay: \"" + v + "\" is not a number of seconds from 0 to 2";
         return false;
       }
       l.autopilotDelay = static_cast<float>(d);
       // Since this switches the autopilot on, CheckCombination refuses a delay next to --replay
       // as well.
       return l.autopilot = true;
     }},
    {"--difficulty", "D", "easy, normal or hard for this run (the settings keep their own)",
     [](Line& l, const std::string& v, std::string& error) {
       l.difficulty = Difficulty::Parse(v);
       if (!l.difficulty) error = "--difficulty: \"" + v + "\" is not easy, normal or hard";
       return l.difficulty.has_value();
     }},
    {"--export-code", "FILE", "print the share code of a stage file and stop",
     [](Line& l, const std::string& v, std::string& error) {
       return NonEmpty("--export-code", "a stage file", v, l.exportCode, error);
     }},
    {"--stage-code", "CODE", "start a battle on the stage a share code (or a link) carries",
     [](Line& l, const std::string& v, std::string& error) {
       return NonEmpty("--stage-code", "a code", v, l.stageCode, error);
     }},
    {"--assets", "DIR", "the assets folder (default: found beside the binary)",
     [](Line& l, const std::string& v, std::string& error) {
       return NonEmpty("--assets", "a folder", v, l.assetsDir, error);
     }},
    {"--config-url", "URL",
     "fetch the app configuration from this http(s) address;\nor BRICKFIRE_CONFIG_URL (none by "
     "default)",
     [](Line& l, const std::string& v, std::string& error) {
       return Address("--config-url", v, l.configUrl, error);
     }},
    {"--analytics-url", "URL",
     "upload recorded events to this http(s) address;\nor BRICKFIRE_ANALYTICS_URL (none by "
     "default)",
     [](Line& l, const std::string& v, std::string& error) {
       return Address("--analytics-url", v, l.analyticsUrl, error);
     }},
    {"--leaderboard-url", "URL",
     "the leaderboard server's http(s) address: a won battle is offered\nfor it (none by "
     "default)",
     [](Line& l, const std::string& v, std::string& error) {
       return Address("--leaderboard-url", v, l.leaderboardUrl, error);
     }},
    {"--player-name", "NAME",
     "the name put on the leaderboard (letters, digits, space, - _ .;\nat most 16)",
     [](Line& l, const std::string& v, std::string& error) {
       std::string why;
       const std::optional<std::string> name = PlayerName::Check(v, &why);
       if (!name) {
         error = "--player-name: " + why;
         return false;
       }
       // What is stored is the name Check returned, not the text as typed.
       l.playerName = *name;
       return true;
     }},
    {"--help", nullptr, "these lines",
     [](Line& l, const std::string&, std::string&) { return l.help = true; }},
};

// Names must match in full: neither "--seed=5" nor a shortened "--head" is found. Returns null for
// an unknown name.
const CommandLine::Option* Find(const std::string& name) {
  // Both arms views: a std::string arm would make a temporary that dies before the loop.
  const std::string_view wanted =
      name == "-h" ? std::string_view("--help") : std::string_view(name);
  for (const CommandLine::Option& o : kOptions) {
    if (wanted == o.name) return &o;
  }
  return nullptr;
}

}  // namespace

std::span<const CommandLine::Option> CommandLine::Options() {
  return kOptions;
}

std::string CommandLine::Usage() {
  constexpr std::size_t kColumn = 22;  // where the help text starts
  std::string text = "usage: brickfire [options]\n";
  for (const Option& o : kOptions) {
    std::string left = std::string("  ") + o.name;
    if (o.value) left += std::string(" ") + o.value;
    // Pads to the help column but leaves at least one space after a long option. "  --seed N" is
    // 10 wide and grows to 22; "  --leaderboard-url URL" is 23 wide, so its help starts at 24
    // while its further lines stay at 22.
    left.resize(std::max(kColumn, left.size() + 1), ' ');
    std::string_view help = o.help;
    for (std::size_t from = 0;;) {
      const std::size_t to = help.find('\n', from);
      // `from` is 0 only on the first line, as later ones start past a '\n'; those get blanks in
      // place of the option's name.
      text += (from == 0 ? left : std::string(kColumn, ' '));
      text += help.substr(from, to == std::string_view::npos ? to : to - from);
      text += '\n';
      if (to == std::string_view::npos) break;
      from = to + 1;
    }
  }
  return text;
}

// When an option is repeated, the later value replaces the earlier one. No arguments at all is
// valid and keeps the defaults.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const Option* option = Find(a);
    if (!option) {
      error = "unknown option \"" + a + "\" (see --help)";
      return false;
    }
    std::string v;
    if (option->value) {
      // "--screenshot --headless" must not write a file named "--headless".
      if (i + 1 >= args.size() || IsOption(args[i + 1])) {
        error = a + " needs a value";
        return false;
      }
      // Steps over the value too, so the loop does not read it as an option next.
      v = args[++i];
    }
    if (!option->apply(*this, v, error)) return false;
  }
  // Run after the loop so that the order of the options does not matter: "--stage 3 --replay f"
  // and the reverse are refused alike. Only the first failing check writes `error`.
  return CheckCombination(error) && CheckRunLength(error);
}

bool CommandLine::CheckCombination(std::string& error) const {
  // `seed` and `difficulty` are tested for being given, not for their value, so "--seed 0"
  // conflicts too.
  if (!replay.empty() && (autopilot || stage > 0 || seed || difficulty)) {
    error =
        "--replay brings its own stage, seed, difficulty and inputs; leave out --stage, --seed, "
        "--difficulty and --autopilot";
    return false;
  }
  if (!stageCode.empty() && (stage > 0 || !replay.empty())) {
    error = "--stage-code names the stage; leave out --stage and --replay";
    return false;
  }
  return true;
}

bool CommandLine::CheckRunLength(std::string& error) const {
  // Help, a code export and a windowed run need no limit. A screenshot counts as headless even
  // without --headless.
  if (help || !exportCode.empty() || !(headless || !screenshot.empty())) return true;
  // The screenshot ends a run at --at and a replay at its last frame, else --seconds must.
  if (screenshot.empty() && !secondsGiven) {
    // A replay's length is not known here, so the frame limit below is not applied to it unless
    // --seconds is given.
    if (!replay.empty()) return true;
    error =
        "--headless needs --seconds S, --screenshot FILE or --replay FILE, else it would "
        "never end";
    return false;
  }
  // With a screenshot, --at decides the length even when --seconds is given too.
  const double length = !screenshot.empty() ? at : seconds;
  // 1e6 s at the default 1/60 s makes 6e7 frames and passes; at 0.005 s it makes 2e8 and is
  // refused. Exactly kMaxFrames would still pass.
  if (length / frameTime > kMaxFrames) {
    error = FormatSeconds(length) + " s at " + FormatSeconds(frameTime) +
            " s a frame is more than " + FormatSeconds(kMaxFrames) + " frames";
    return false;
  }
  return true;
}

}  // namespace bf
