/*
 * Turns the raw outcomes of one pass of battles into per-stage counts, shares and means, and
 * renders them as Markdown tables, CSV rows and goal verdicts. The constructor does the counting
 * once and fills stages_; the queries and text builders read it afterwards. MeanWon and
 * CastleShare condense a range of stages and answer -1 when there is nothing to condense, which a
 * caller has to tell apart from a true 0%. GoalLines draws on up to three finished reports through
 * their public queries.
 */
#include "balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bf::balance {
namespace {

std::string Format(const char* format, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// lround takes halves away from zero: 62.5 becomes 63, while 62.4 becomes 62.
int Percent(double share) {
  return static_cast<int>(std::lround(share));
}

}  // namespace

// Expects `results` stage by stage in the order of `stages`, with `seeds` entries each, seed 1
// first, which is how main lays out its jobs. Another layout would credit battles to the wrong
// stage without any error.
BalanceReport::BalanceReport(std::string name, const std::vector<int>& stages,
                             const std::vector<BattleResult>& results, int seeds)
    : name_(std::move(name)) {
  for (std::size_t s = 0; s < stages.size(); ++s) {
    StageFigures f;
    f.stage = stages[s];
    std::vector<float> times;
    for (int k = 0; k < seeds; ++k) {
      // With 20 seeds, s = 2 and k = 3 give index 43: the third stage's battle with seed 4.
      const std::size_t i = s * static_cast<std::size_t>(seeds) + static_cast<std::size_t>(k);
      if (i >= results.size()) break;
      const BattleResult& r = results[i];
      ++f.battles;
      f.won += r.outcome == BattleResult::kWon;
      f.lostCastle += r.outcome == BattleResult::kLostCastle;
      f.lostLives += r.outcome == BattleResult::kLostLives;
      if (r.outcome == BattleResult::kUnfinished) {
        ++f.unfinished;
        f.unfinishedSeeds.push_back(k + 1);
      }
      f.meanTime += r.time;
      f.kills += r.kills;
      f.gifts += r.gifts;
      f.livesLost += r.livesLost;
      times.push_back(r.time);
    }
    if (f.battles > 0) {
      const double n = f.battles;
      f.meanTime /= n;
      f.kills /= n;
      f.gifts /= n;
      f.livesLost /= n;
      std::sort(times.begin(), times.end());
      const std::size_t mid = times.size() / 2;
      // An even count has no middle entry, so the two around it are averaged: 10, 20, 30, 40 give
      // mid = 2 and (20 + 30) / 2 = 25. The test on battles keeps times[mid - 1] from being read
      // on an empty list.
      f.medianTime = times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2.0;
    }
    stages_.push_back(f);
  }
}

const StageFigures* BalanceReport::Stage(int stage) const {
  for (const StageFigures& f : stages_)
    if (f.stage == stage) return &f;
  return nullptr;
}

// Averages the stages' shares, so each played stage weighs the same whatever its number of
// battles: shares of 50 and 100 give 75.
double BalanceReport::MeanWon(int first, int last) const {
  double sum = 0;
  int count = 0;
  for (const StageFigures& f : stages_)
    if (f.stage >= first && f.stage <= last && f.battles > 0) sum += f.Share(f.won), ++count;
  return count ? sum / count : -1;
}

// Pools the counts instead of averaging shares, so a stage with many losses weighs more.
// Unfinished battles are not losses here: 3 lost castles, 1 loss of lives and 6 unfinished give
// 75.
double BalanceReport::CastleShare(int first, int last) const {
  int castle = 0, lost = 0;
  for (const StageFigures& f : stages_)
    if (f.stage >= first && f.stage <= last) {
      castle += f.lostCastle;
      lost += f.lostCastle + f.lostLives;
    }
  return lost ? 100.0 * castle / lost : -1;
}

int BalanceReport::Unfinished() const {
  int n = 0;
  for (const StageFigures& f : stages_) n += f.unfinished;
  return n;
}

std::string BalanceReport::Tables(bool listSeeds) const {
  std::string out = "### " + name_ + "\n\n";
  out +=
      "| stage | won | lost: castle | lost: lives | unfinished | mean time (s) | median time (s) "
      "| kills | power-ups | lives lost |\n"
      "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const StageFigures& f : stages_)
    out += Format("| %d | %d%% | %d%% | %d%% | %d | %.1f | %.1f | %.1f | %.1f | %.1f |\n", f.stage,
                  Percent(f.Share(f.won)), Percent(f.Share(f.lostCastle)),
                  Percent(f.Share(f.lostLives)), f.unfinished, f.meanTime, f.medianTime, f.kills,
                  f.gifts, f.livesLost);
  constexpr int kSeedsShown = 20;
  std::string seeds;
  int listed = 0;
  for (const StageFigures& f : stages_)
    for (int seed : f.unfinishedSeeds)
      if (listSeeds && listed++ < kSeedsShown) seeds += Format(" %d/%d", f.stage, seed);
  // With 25 unfinished battles the loop lists 20 and this adds "and 5 more". When listSeeds is
  // off, the short-circuit in the loop leaves listed at 0, so nothing is added.
  if (listed > kSeedsShown) seeds += Format(" and %d more", listed - kSeedsShown);
  if (!seeds.empty())
    out +=
        "\nunfinished, stage/seed (brickfire --stage N --seed S --autopilot-delay D, with this "
        "pass's delay, plays one again):" +
        seeds + "\n";
  std::string tens;
  for (int first = 1; first <= 91; first += 10) {
    int played = 0, unfinished = 0;
    for (const StageFigures& f : stages_)
      if (f.stage >= first && f.stage < first + 10) ++played, unfinished += f.unfinished;
    if (played < 10) continue;
    // Is -1 when the ten had no losses; the row then shows a dash, since 0% would mean losses with
    // none by the castle.
    const double castle = CastleShare(first, first + 9);
    tens +=
        Format("| %d-%d | %d%% | %s | %d |\n", first, first + 9, Percent(MeanWon(first, first + 9)),
               castle < 0 ? "-" : Format("%d%%", Percent(castle)).c_str(), unfinished);
  }
  if (!tens.empty())
    out +=
        "\n| stages | won | castle share of losses | unfinished |\n|---|---:|---:|---:|\n" + tens;
  return out;
}

std::string BalanceReport::CsvHeader() {
  return "pass,stage,battles,won,lost_castle,lost_lives,unfinished,mean_time,median_time,kills,"
         "power_ups,lives_lost\n";
}

std::string BalanceReport::CsvRows() const {
  std::string out;
  for (const StageFigures& f : stages_)
    out += Format("%s,%d,%d,%.1f,%.1f,%.1f,%d,%.2f,%.2f,%.2f,%.2f,%.2f\n", name_.c_str(), f.stage,
                  f.battles, f.Share(f.won), f.Share(f.lostCastle), f.Share(f.lostLives),
                  f.unfinished, f.meanTime, f.medianTime, f.kills, f.gifts, f.livesLost);
  return out;
}

std::string GoalLines(const BalanceReport& computer, const BalanceReport* person,
                      const BalanceReport* idle) {
  std::string out;
  auto line = [&](bool met, const std::string& what) {
    out += std::string(met ? "met     " : "NOT met ") + what + "\n";
  };
  if (const StageFigures* one = computer.Stage(1))
    line(one->Share(one->won) >= 90,
         Format("stage 1 won >= 90%% by the computer player: %d%%", Percent(one->Share(one->won))));
  if (const StageFigures* one = person ? person->Stage(1) : nullptr)
    line(one->Share(one->won) >= 75,
         Format("stage 1 won >= 75%% with a reaction delay: %d%%", Percent(one->Share(one->won))));
  std::vector<double> tens;
  for (int first = 1; first <= 91; first += 10) tens.push_back(computer.MeanWon(first, first + 9));
  // MeanWon is -1 for a ten without battles, and one such gap drops the three goals of this block,
  // since the rise compares each ten with its neighbour. One played stage is enough to give a ten
  // its mean.
  const bool allTens = std::none_of(tens.begin(), tens.end(), [](double m) { return m < 0; });
  if (allTens) {
    line(tens.front() >= 70, Format("stages 1-10 mean >= 70%%: %d%%", Percent(tens.front())));
    line(tens.back() >= 10 && tens.back() <= 25,
         Format("stages 91-100 mean 10-25%%: %d%%", Percent(tens.back())));
    // The rise is taken between rounded means. Means of 80, 72 and 75 give -8 and +3, so +3 is
    // reported at i = 2, stages 21-30. A curve that falls throughout reports its smallest fall, as
    // a negative rise.
    int worstRise = -100, at = 0;
    for (std::size_t i = 1; i < tens.size(); ++i)
      if (Percent(tens[i]) - Percent(tens[i - 1]) > worstRise)
        worstRise = Percent(tens[i]) - Percent(tens[i - 1]), at = static_cast<int>(i) * 10 + 1;
    line(worstRise <= 10,
         Format("no ten-stage mean > 10 points above the one before: largest rise %+d at %d-%d",
                worstRise, at, at + 9));
  }
  std::string zeros;
  bool any = false;
  for (const StageFigures& f : computer.Stages())
    if (f.stage < 90 && f.battles > 0) {
      any = true;
      if (f.won == 0) zeros.append(1, ' ').append(std::to_string(f.stage));
    }
  if (any)
    line(zeros.empty(),
         std::string("no stage at 0% before stage 90") + (zeros.empty() ? "" : ":") + zeros);
  const double castle = computer.CastleShare(1, 30);
  if (castle >= 0)
    line(castle <= 40, Format("castle <= 40%% of losses on stages 1-30: %d%%", Percent(castle)));
  // The idle pass stays out of this sum, as its battles may run to the cap.
  int unfinished = computer.Unfinished() + (person ? person->Unfinished() : 0);
  line(unfinished == 0, Format("no battle unfinished: %d", unfinished));
  if (const StageFigures* one = idle ? idle->Stage(1) : nullptr)
    line(one->medianTime >= 60,
         Format("an idle player keeps the castle >= 60 s median on stage 1: %.0f s",
                one->medianTime));
  return out;
}

}  // namespace bf::balance
