#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "services/http_address.h"

namespace bf {
namespace {

bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool IsOption(const std::string& text) {
  return text.starts_with("--") || text == "-h";
}

bool ParseInteger(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0' && out >= min && out <= max;
}

std::string FormatSeconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: brickfire [options]\n"
         "  --headless          no window, no sound card; fixed frame time, as fast as it can\n"
         "  --frame-time S      the fixed frame time of a headless run (default 1/60 s)\n"
         "  --seconds S         stop after S seconds of game time (a headless run needs it or\n"
         "                      --screenshot)\n"
         "  --screenshot FILE   render the frame at --at seconds to a PNG and stop (headless)\n"
         "  --at S              when to take the screenshot (game time, default 0)\n"
         "  --stage N           start a battle on stage N at once (1 to 100)\n"
         "  --seed N            seed the game's random generator\n"
         "  --data-dir DIR      the data folder (preferences, log); or BRICKFIRE_DATA_DIR\n"
         "  --record FILE       write the battle's replay to FILE\n"
         "  --replay FILE       play a replay back (headless or in a window)\n"
         "  --autopilot         the computer player drives the tank (seeded by --seed)\n"
         "  --difficulty D      easy, normal or hard for this run (the settings keep theirs)\n"
         "  --assets DIR        the assets folder (default: found beside the binary)\n"
         "  --config-url URL    fetch the app configuration from this http(s) address;\n"
         "                      or BRICKFIRE_CONFIG_URL (none by default)\n"
         "  --analytics-url URL upload recorded events to this http(s) address;\n"
         "                      or BRICKFIRE_ANALYTICS_URL (none by default)\n"
         "  --help              these lines\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      // "--screenshot --headless" must not write a file named "--headless".
      if (i + 1 >= args.size() || IsOption(args[i + 1])) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    double d = 0;
    long long n = 0;
    if (a == "--headless") {
      headless = true;
    } else if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--frame-time") {
      if (!value(v)) return false;
      if (!ParseNumber(v, d) || d < kMinFrameTime || d > 1) {
        error = "--frame-time: \"" + v + "\" is not a number of seconds from " +
                FormatSeconds(kMinFrameTime) + " to 1";
        return false;
      }
      frameTime = static_cast<float>(d);
    } else if (a == "--seconds" || a == "--at") {
      if (!value(v)) return false;
      if (!ParseNumber(v, d) || d < 0 || d > 1e6) {
        error = a + ": \"" + v + "\" is not a number of seconds from 0";
        return false;
      }
      if (a == "--seconds") {
        seconds = d;
        secondsGiven = true;
      } else {
        at = d;
      }
    } else if (a == "--screenshot") {
      if (!value(screenshot)) return false;
      if (screenshot.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
    } else if (a == "--stage") {
      if (!value(v)) return false;
      if (!ParseInteger(v, 1, 100, n)) {
        error = "--stage: \"" + v + "\" is not a stage from 1 to 100";
        return false;
      }
      stage = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ParseInteger(v, 0, 4294967295LL, n)) {
        error = "--seed: \"" + v + "\" is not a whole number from 0 to 4294967295";
        return false;
      }
      seed = static_cast<std::uint32_t>(n);
    } else if (a == "--record" || a == "--replay") {
      std::string& file = a == "--record" ? record : replay;
      if (!value(file)) return false;
      if (file.empty()) {
        error = a + " needs a file name";
        return false;
      }
    } else if (a == "--autopilot") {
      autopilot = true;
    } else if (a == "--difficulty") {
      if (!value(v)) return false;
      difficulty = Difficulty::Parse(v);
      if (!difficulty) {
        error = "--difficulty: \"" + v + "\" is not easy, normal or hard";
        return false;
      }
    } else if (a == "--assets") {
      if (!value(assetsDir)) return false;
      if (assetsDir.empty()) {
        error = "--assets needs a folder";
        return false;
      }
    } else if (a == "--data-dir") {
      if (!value(dataDir)) return false;
      if (dataDir.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
    } else if (a == "--config-url" || a == "--analytics-url") {
      if (!value(v)) return false;
      std::string why;
      if (!HttpAddress::Parse(v, &why)) {
        error = a + ": \"" + v + "\": " + why;
        return false;
      }
      (a == "--config-url" ? configUrl : analyticsUrl) = v;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return false;
    }
  }
  if (!replay.empty() && (autopilot || stage > 0 || seed || difficulty)) {
    error =
        "--replay brings its own stage, seed, difficulty and inputs; leave out --stage, --seed, "
        "--difficulty and --autopilot";
    return false;
  }
  return CheckRunLength(error);
}

bool CommandLine::CheckRunLength(std::string& error) const {
  if (help || !(headless || !screenshot.empty())) return true;
  // The screenshot ends a run at --at and a replay at its last frame, else --seconds must.
  if (screenshot.empty() && !secondsGiven) {
    if (!replay.empty()) return true;
    error =
        "--headless needs --seconds S, --screenshot FILE or --replay FILE, else it would "
        "never end";
    return false;
  }
  const double length = !screenshot.empty() ? at : seconds;
  if (length / frameTime > kMaxFrames) {
    error = FormatSeconds(length) + " s at " + FormatSeconds(frameTime) +
            " s a frame is more than " + FormatSeconds(kMaxFrames) + " frames";
    return false;
  }
  return true;
}

}  // namespace bf
