// soak SECONDS: seeded battles of the computer player over all 100 stages, one after another in
// this one process, at frame times from 0.002 to 0.1 s, until SECONDS of wall time have
// passed. Prints each battle's result line, then the battles played and the resident memory
// at the start, after the first battle and at the end. scripts/soak.sh runs it under the
// sanitizers and counts their reports.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"
#include "replay/autopilot_battle.h"

namespace {

// Game seconds a soak battle may last: long enough to end most, short enough at 0.002 s.
constexpr double kBattleSeconds = 150;
constexpr float kFrameTimes[] = {0.002f, 0.005f, 0.01f, 1.0f / 60, 0.025f, 0.04f, 0.07f, 0.1f};

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const double seconds = argc == 2 ? std::strtod(argv[1], &end) : -1;
  if (argc != 2 || *end != '\0' || !(seconds > 0)) {
    std::fputs("usage: soak SECONDS\n", stderr);
    return 2;
  }
  bf::SetLogToStderr(false);
  const long atStart = ResidentKiB();
  long afterFirst = 0;
  const auto start = std::chrono::steady_clock::now();
  long played = 0;
  do {
    const int stage = static_cast<int>(played % 100) + 1;
    const float frameTime = kFrameTimes[played % std::size(kFrameTimes)];
    const auto seed = static_cast<std::uint32_t>(1000 + played);
    const bf::AutopilotBattle b = bf::AutopilotBattle::Play(stage, seed, frameTime, kBattleSeconds);
    std::printf("%s seed=%u frame-time=%g\n", b.summary.Line().c_str(), seed, frameTime);
    std::fflush(stdout);
    if (++played == 1) afterFirst = ResidentKiB();
  } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           seconds);
  std::printf(
      "soak: %ld battles; resident memory %ld KiB at the start, %ld after the first "
      "battle, %ld at the end\n",
      played, atStart, afterFirst, ResidentKiB());
  return 0;
}
