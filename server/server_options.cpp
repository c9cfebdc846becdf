/*
 * Turns the command line into ServerOptions. Parse walks the words once, taking flags alone and
 * other options together with the next word, and stops at the first one it cannot accept. Which
 * store to use is settled after the walk, so the order of options does not matter for it.
 */
#include "server/server_options.h"

#include <cerrno>
#include <cstdlib>

namespace bf::server {
namespace {

// Reads text as one decimal number between min and max. The value lands in out even on failure, so
// callers use it only after true.
bool Whole(const std::string& text, long min, long max, long& out) {
  // strtol sets errno on overflow but never clears it, so an older error would otherwise count
  // against a good number.
  errno = 0;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  // "80x" fails because end stops at the x. An empty text must be refused by itself: strtol would
  // give 0 with end at the terminator, which passes for port 0.
  return !text.empty() && errno == 0 && *end == '\0' && out >= min && out <= max;
}

}  // namespace

// The defaults are typed out in the text, so changing 8080 in ServerOptions or 216000 in
// Leaderboard::Limits means changing it here as well.
const char* ServerOptions::Usage() {
  return "usage: brickfire-server [options]\n"
         "  --data DIR               keep the SQLite store in DIR (default: the working folder's\n"
         "                           brickfire-server-data)\n"
         "  --database URL           use PostgreSQL at postgresql://... instead\n"
         "  --bind ADDRESS           listen there (default 127.0.0.1: this machine only)\n"
         "  --port N                 listen on port N (default 8080; 0: any free one)\n"
         "  --token-file FILE        the operator token is FILE's first line (else the\n"
         "                           environment's BRICKFIRE_OPERATOR_TOKEN)\n"
         "  --no-checker             check no replays in this process\n"
         "  --events-per-minute N    event lines one client may send a minute (default 6000)\n"
         "  --batch-lines N          lines one batch may hold (default 500)\n"
         "  --max-replay-frames N    frames a submitted replay may hold (default 216000)\n"
         "  --assets DIR             the game's assets (default: found beside the binary)\n"
         "  --help                   this text\n";
}

bool ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help") {
      // Parsing goes on, so a bad option after --help still makes Parse fail.
      help = true;
      continue;
    }
    if (a == "--no-checker") {
      checker = false;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = a.rfind("--", 0) == 0 ? "no value after " + a : "unknown option " + a;
      return false;
    }
    // The next word is the value whatever it looks like: "--data --help" names a folder "--help".
    const std::string& v = args[++i];
    long n = 0;
    if (a == "--data") {
      dataDir = v;
    } else if (a == "--database") {
      if (v.rfind("postgresql://", 0) != 0 && v.rfind("postgres://", 0) != 0) {
        error = "--database takes a postgresql:// address";
        return false;
      }
      database = v;
    } else if (a == "--bind") {
      bind = v;
    } else if (a == "--port") {
      // The comma operator sets the error and then yields false as the return value.
      if (!Whole(v, 0, 65535, n)) return error = "--port takes 0 to 65535", false;
      port = static_cast<int>(n);
    } else if (a == "--token-file") {
      tokenFile = v;
    } else if (a == "--assets") {
      assetsDir = v;
    } else if (a == "--events-per-minute") {
      if (!Whole(v, 1, 10'000'000, n)) return error = "--events-per-minute takes 1 or more", false;
      events.linesPerMinute = n;
    } else if (a == "--batch-lines") {
      if (!Whole(v, 1, 100'000, n)) return error = "--batch-lines takes 1 to 100000", false;
      events.maxLines = static_cast<std::size_t>(n);
    } else if (a == "--max-replay-frames") {
      if (!Whole(v, 1, 20'000'000, n))
        return error = "--max-replay-frames takes 1 to 20000000", false;
      scores.maxReplayFrames = n;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (!database.empty() && !dataDir.empty()) {
    error = "--data and --database name two stores; give one";
    return false;
  }
  // Filled in only after the check for two stores; as an initial value it would make --database
  // alone look like a conflict.
  if (database.empty() && dataDir.empty()) dataDir = "brickfire-server-data";
  return true;
}

}  // namespace bf::server
