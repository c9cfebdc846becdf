// balance [options] [STAGE | FIRST-LAST ...]: plays N seeded battles of the computer player on
// each stage headless, side by side on every core, and prints per stage how the battles ended
// (won, lost by the castle or by the lives, unfinished), the ten-stage means and the goals the
// curve is held to. Every stage when none is named. --difficulty all adds the computer player's
// passes at Easy and Hard and prints the three curves side by side.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "balance_report.h"
#include "battle/difficulty.h"
#include "battle_pool.h"
#include "curve_chart.h"
#include "platform/core/log.h"
#include "platform/render/png_writer.h"

namespace {

using namespace bf::balance;

constexpr const char* kUsage =
    "usage: balance [options] [STAGE | FIRST-LAST ...]   (every stage when none is named)\n"
    "  --seeds N          battles per stage, seeds 1 to N (default 20)\n"
    "  --delay S          the computer player reacts S seconds late (0 to 2); given again, one\n"
    "                     more pass with that delay (the first pass is the chart's bars)\n"
    "  --idle             one more pass in which no one drives (the castle's time alone)\n"
    "  --difficulty D     easy, normal (default) or hard for every pass; all: the passes at\n"
    "                     normal, then the computer player at easy and hard, and the three\n"
    "                     curves side by side\n"
    "  --frame-time S     the fixed frame time (default 1/60 s)\n"
    "  --max-seconds S    a battle still running then is unfinished (default 600)\n"
    "  --jobs N           worker processes (default: every core)\n"
    "  --csv FILE         per-stage figures of every pass as CSV\n"
    "  --chart FILE       the curve as a PNG picture\n";

// Returns 2 for main to pass on, which keeps a wrong command line apart from the 1 of a failed run
// or file.
int Usage(const std::string& why) {
  std::fprintf(stderr, "balance: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// errno is cleared first because strtol sets it on overflow but does not reset it on success. The
// *end test rejects trailing text such as "20x", and the empty check is needed because an empty
// string also ends at its terminator. `out` is written even on failure, so use it after a true
// result.
bool Whole(const std::string& text, long min, long max, long& out) {
  errno = 0;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && errno == 0 && *end == '\0' && out >= min && out <= max;
}

// Overflow comes back from strtod as infinity, and "inf" and "nan" parse as numbers; isfinite
// turns them away.
bool Seconds(const std::string& text, double min, double max, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(out) && out >= min && out <= max;
}

// Appends one stage or a range, keeping order and repeats as given. The lower end is the minimum
// for the upper, so "20-10" fails. An unknown option such as "--foo" fails too: its dash is at
// position 0 and leaves an empty first number.
bool StageList(const std::string& text, std::vector<int>& stages) {
  const std::size_t dash = text.find('-');
  long first = 0, last = 0;
  if (dash == std::string::npos) {
    if (!Whole(text, 1, 100, first)) return false;
    last = first;
  } else if (!Whole(text.substr(0, dash), 1, 100, first) ||
             !Whole(text.substr(dash + 1), first, 100, last)) {
    return false;
  }
  for (long s = first; s <= last; ++s) stages.push_back(static_cast<int>(s));
  return true;
}

// One run over the whole stage list; the settings go into the Plan of each of its jobs, the name
// into its report.
struct Pass {
  std::string name;
  float delay = 0;
  bool idle = false;
  bf::Difficulty::Level difficulty = bf::Difficulty::Normal;
  bool curveOnly = false;  // an added difficulty's pass: no goal or chart is drawn from it
};

// %g drops trailing zeros, so 0.50 reads "0.5 s reaction delay". CurveChart cuts the name at "
// reaction", so a change of wording here has to be made there too.
std::string DelayName(double delay) {
  char text[64];
  std::snprintf(text, sizeof text, "%g s reaction delay", delay);
  return delay > 0 ? text : "computer player";
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the test flushes the buffer, so a full disk shows up in the stream's state.
  out.close();
  if (!out) std::fprintf(stderr, "balance: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  // hardware_concurrency may answer 0, hence the floor of 1.
  long seeds = 20, jobs = std::max(1u, std::thread::hardware_concurrency());
  double frameTime = 1.0 / 60, maxSeconds = 600;
  std::vector<int> stages;
  std::vector<Pass> passes;
  bool idle = false;
  std::string csv, chart;
  bf::Difficulty::Level difficulty = bf::Difficulty::Normal;
  bool allDifficulties = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    // A missing value becomes an empty string, which Whole and Seconds reject, so their options
    // need no test of hasValue.
    const std::string v = hasValue ? argv[i + 1] : "";
    long n = 0;
    double d = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--seeds") {
      if (!Whole(v, 1, 10000, n)) return Usage("--seeds needs a count from 1 to 10000");
      seeds = n, ++i;
    } else if (a == "--jobs") {
      if (!Whole(v, 1, 256, n)) return Usage("--jobs needs a count from 1 to 256");
      jobs = n, ++i;
    } else if (a == "--delay") {
      if (!Seconds(v, 0, 2, d)) return Usage("--delay needs seconds from 0 to 2");
      passes.push_back({DelayName(d), static_cast<float>(d), false}), ++i;
    } else if (a == "--idle") {
      idle = true;
    } else if (a == "--difficulty") {
      const auto level = bf::Difficulty::Parse(v);
      allDifficulties = v == "all";
      if (!level && !allDifficulties) return Usage("--difficulty needs easy, normal, hard or all");
      // Normal is the base when no level was parsed; for "all", the easy and hard passes are added
      // after the loop.
      difficulty = level.value_or(bf::Difficulty::Normal), ++i;
    } else if (a == "--frame-time") {
      if (!Seconds(v, 0.0005, 0.1, d))
        return Usage("--frame-time needs seconds from 0.0005 to 0.1");
      frameTime = d, ++i;
    } else if (a == "--max-seconds") {
      if (!Seconds(v, 1, 36000, d)) return Usage("--max-seconds needs seconds from 1 to 36000");
      maxSeconds = d, ++i;
    } else if (a == "--csv" || a == "--chart") {
      if (!hasValue || v.empty() || v.starts_with("-")) return Usage(a + " needs a file name");
      (a == "--csv" ? csv : chart) = v, ++i;
    } else if (!StageList(a, stages)) {
      return Usage("\"" + a + "\" is neither an option nor a stage or range from 1 to 100");
    }
  }
  if (stages.empty()) StageList("1-100", stages);
  // The default pass is added only without --delay, so the first --delay takes its place as
  // passes.front(). With --delay 0 --delay 0.2 the undelayed player comes first and the slower one
  // becomes `person`.
  if (passes.empty()) passes.push_back({DelayName(0), 0, false});
  if (idle) passes.push_back({"idle player", 0, true});
  for (Pass& pass : passes) {
    pass.difficulty = difficulty;
    if (difficulty != bf::Difficulty::Normal)
      pass.name += ", " + std::string(bf::Difficulty::Name(difficulty));
  }
  if (allDifficulties) {
    for (auto level : {bf::Difficulty::Easy, bf::Difficulty::Hard}) {
      // Copies the first pass, delay included. These two go in last, easy before hard, and the
      // comparison table further down finds them by that position.
      Pass pass = passes.front();
      pass.name += ", " + std::string(bf::Difficulty::Name(level));
      pass.difficulty = level;
      pass.curveOnly = true;
      passes.push_back(pass);
    }
  }
  bf::SetLogToStderr(false);

  std::vector<BalanceReport> reports;
  for (const Pass& pass : passes) {
    std::vector<BattleJob> work;
    // Stage by stage, seeds 1 to N within each: BalanceReport finds a battle by this position. The
    // passes share the same seeds, so they differ in the player or the difficulty alone.
    for (int stage : stages)
      for (long seed = 1; seed <= seeds; ++seed) {
        BattleJob job;
        job.stage = stage;
        job.seed = static_cast<std::uint32_t>(seed);
        job.plan.frameTime = static_cast<float>(frameTime);
        job.plan.maxSeconds = maxSeconds;
        job.plan.delay = pass.delay;
        job.plan.idle = pass.idle;
        job.plan.difficulty = pass.difficulty;
        work.push_back(job);
      }
    std::vector<BattleResult> results;
    // The count at the previous call. done * 20 / size is a whole number from 0 to 20, so with
    // 2000 battles it steps at 100, 200 and so on.
    std::size_t shown = 0;
    const bool ok = BattlePool::PlayAll(
        work, static_cast<int>(jobs),
        [&](std::size_t done) {
          // A cue on stderr every 5%, so a long run shows it is alive.
          if (done * 20 / work.size() != shown * 20 / work.size() || done == work.size())
            std::fprintf(stderr, "balance: %s: %zu of %zu battles\r", pass.name.c_str(), done,
                         work.size());
          shown = done;
        },
        results);
    // Ends the cue line, which the carriage returns kept rewriting in place.
    std::fputc('\n', stderr);
    // A pass with missing battles ends the run before its figures are printed or a file is
    // written.
    if (!ok) return 1;
    reports.emplace_back(pass.name, stages, results, static_cast<int>(seeds));
    std::printf("%s\n", reports.back().Tables(!pass.idle).c_str());
    std::fflush(stdout);
  }

  const BalanceReport* person = nullptr;
  const BalanceReport* idlePass = nullptr;
  // reports[p] belongs to passes[p], as the loop above adds one report per pass. The pointers stay
  // valid because reports does not grow after this point.
  for (std::size_t p = 1; p < passes.size(); ++p) {
    if (passes[p].curveOnly) continue;
    if (passes[p].idle)
      idlePass = &reports[p];
    else if (!person)
      person = &reports[p];
  }
  std::printf("goals (%ld seeds a stage):\n%s", seeds,
              GoalLines(reports.front(), person, idlePass).c_str());

  if (allDifficulties) {
    const BalanceReport& easy = reports[reports.size() - 2];
    const BalanceReport& hard = reports.back();
    std::printf(
        "\nwon by difficulty (computer player):\n| stage | easy | normal | hard |\n"
        "|---:|---:|---:|---:|\n");
    for (const StageFigures& normal : reports.front().Stages()) {
      const StageFigures* e = easy.Stage(normal.stage);
      const StageFigures* h = hard.Stage(normal.stage);
      std::printf("| %d | %.0f%% | %.0f%% | %.0f%% |\n", normal.stage, e ? e->Share(e->won) : 0,
                  normal.Share(normal.won), h ? h->Share(h->won) : 0);
    }
  }

  // A CSV file that cannot be written still lets the chart be tried; either failure makes the exit
  // status 1.
  int status = 0;
  if (!csv.empty()) {
    std::string text = BalanceReport::CsvHeader();
    for (const BalanceReport& r : reports) text += r.CsvRows();
    if (!WriteText(csv, text)) status = 1;
  }
  if (!chart.empty() && !bf::WritePng(CurveChart::Draw(reports.front(), person), chart)) {
    std::fprintf(stderr, "balance: cannot write %s\n", chart.c_str());
    status = 1;
  }
  return status;
}
