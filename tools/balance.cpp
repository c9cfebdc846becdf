// balance [--seeds N] [--frame-time S] [STAGE...]: plays N seeded battles of the computer
// player on each stage headless (stages 1 10 25 50 75 100 and 20 seeds when none are given)
// and prints per stage the share won, the mean battle time, kills, power-ups collected and
// lives lost, as a Markdown table.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "replay/autopilot_battle.h"

namespace {

bool Whole(const char* text, long min, long max, long& out) {
  errno = 0;
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && out >= min && out <= max;
}

int Usage() {
  std::fputs("usage: balance [--seeds N] [--frame-time S] [STAGE...]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long seeds = 20;
  float frameTime = 1.0f / 60;
  std::vector<int> stages;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long n = 0;
    if (a == "--seeds" && i + 1 < argc && Whole(argv[i + 1], 1, 10000, n)) {
      seeds = n;
      ++i;
    } else if (a == "--frame-time" && i + 1 < argc) {
      char* end = nullptr;
      const double s = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(s > 0 && s <= 0.1)) return Usage();
      frameTime = static_cast<float>(s);
    } else if (Whole(argv[i], 1, 100, n)) {
      stages.push_back(static_cast<int>(n));
    } else {
      return Usage();
    }
  }
  if (stages.empty()) stages = {1, 10, 25, 50, 75, 100};
  bf::SetLogToStderr(false);

  std::printf("| stage | won | mean time (s) | kills | power-ups | lives lost |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  for (int stage : stages) {
    int won = 0;
    double time = 0, kills = 0, gifts = 0, lost = 0;
    for (long seed = 1; seed <= seeds; ++seed) {
      const bf::AutopilotBattle b =
          bf::AutopilotBattle::Play(stage, static_cast<std::uint32_t>(seed), frameTime);
      won += b.summary.outcome == "won";
      time += b.summary.time;
      kills += b.summary.kills;
      gifts += b.summary.gifts;
      lost += b.livesLost;
    }
    const double n = static_cast<double>(seeds);
    std::printf("| %d | %d%% | %.1f | %.1f | %.1f | %.1f |\n", stage,
                static_cast<int>(100.0 * won / n + 0.5), time / n, kills / n, gifts / n, lost / n);
    std::fflush(stdout);
  }
  return 0;
}
