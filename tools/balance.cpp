// balance [--seeds N] [--frame-time S] [--difficulty easy|normal|hard|all] [STAGE...]: plays N
// seeded battles of the computer player on each stage headless (stages 1 10 25 50 75 100 and
// 20 seeds when none are given) and prints per stage the share won, the mean battle time,
// kills, power-ups collected and lives lost, as a Markdown table. "all" plays each stage at
// the three difficulties and prints the three curves side by side: won and lives lost.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "battle/difficulty.h"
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
  std::fputs(
      "usage: balance [--seeds N] [--frame-time S] [--difficulty easy|normal|hard|all] "
      "[STAGE...]\n",
      stderr);
  return 2;
}

struct Figures {
  double won = 0, time = 0, kills = 0, gifts = 0, lost = 0;
};

Figures Measure(int stage, long seeds, float frameTime, bf::Difficulty::Level difficulty) {
  Figures f;
  for (long seed = 1; seed <= seeds; ++seed) {
    const bf::AutopilotBattle b = bf::AutopilotBattle::Play(stage, static_cast<std::uint32_t>(seed),
                                                            frameTime, 900, difficulty);
    f.won += b.summary.outcome == "won";
    f.time += b.summary.time;
    f.kills += b.summary.kills;
    f.gifts += b.summary.gifts;
    f.lost += b.livesLost;
  }
  const double n = static_cast<double>(seeds);
  f.won = 100.0 * f.won / n;
  f.time /= n;
  f.kills /= n;
  f.gifts /= n;
  f.lost /= n;
  return f;
}

int Percent(double share) {
  return static_cast<int>(share + 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  long seeds = 20;
  float frameTime = 1.0f / 60;
  std::vector<int> stages;
  // None: all three.
  std::optional<bf::Difficulty::Level> difficulty = bf::Difficulty::Normal;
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
    } else if (a == "--difficulty" && i + 1 < argc) {
      const std::string level = argv[++i];
      difficulty = bf::Difficulty::Parse(level);
      if (!difficulty && level != "all") return Usage();
    } else if (Whole(argv[i], 1, 100, n)) {
      stages.push_back(static_cast<int>(n));
    } else {
      return Usage();
    }
  }
  if (stages.empty()) stages = {1, 10, 25, 50, 75, 100};
  bf::SetLogToStderr(false);

  if (!difficulty) {
    std::printf("| stage | won easy | won normal | won hard | lives lost easy | normal | hard |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
    for (int stage : stages) {
      Figures f[bf::Difficulty::kLevels];
      for (int l = 0; l < bf::Difficulty::kLevels; ++l)
        f[l] = Measure(stage, seeds, frameTime, static_cast<bf::Difficulty::Level>(l));
      std::printf("| %d | %d%% | %d%% | %d%% | %.1f | %.1f | %.1f |\n", stage, Percent(f[0].won),
                  Percent(f[1].won), Percent(f[2].won), f[0].lost, f[1].lost, f[2].lost);
      std::fflush(stdout);
    }
    return 0;
  }
  std::printf("| stage | won | mean time (s) | kills | power-ups | lives lost |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  for (int stage : stages) {
    const Figures f = Measure(stage, seeds, frameTime, *difficulty);
    std::printf("| %d | %d%% | %.1f | %.1f | %.1f | %.1f |\n", stage, Percent(f.won), f.time,
                f.kills, f.gifts, f.lost);
    std::fflush(stdout);
  }
  return 0;
}
