#pragma once
// The figures of one pass of battles (one reaction delay, or an idle player) stage by stage:
// the Markdown tables, the ten-stage means, the goals the curve must meet, and the CSV rows.

#include <string>
#include <vector>

#include "battle_pool.h"

namespace bf::balance {

struct StageFigures {
  int stage = 0;
  int battles = 0;
  int won = 0, lostCastle = 0, lostLives = 0, unfinished = 0;
  double meanTime = 0, medianTime = 0, kills = 0, gifts = 0, livesLost = 0;
  /// The seeds of the battles still running at the cap, to play them again.
  std::vector<int> unfinishedSeeds;

  double Share(int count) const { return battles ? 100.0 * count / battles : 0; }
};

class BalanceReport {
 public:
  /// `name` says who played ("computer player", "0.2 s reaction delay", "idle player").
  BalanceReport(std::string name, const std::vector<int>& stages,
                const std::vector<BattleResult>& results, int seeds);

  const std::string& Name() const { return name_; }
  const std::vector<StageFigures>& Stages() const { return stages_; }
  const StageFigures* Stage(int stage) const;

  /// The per-stage table, the first seeds of unfinished battles (`seeds`: for a pass where no
  /// battle should run to the cap), then the ten-stage means where a whole ten was played.
  std::string Tables(bool seeds = true) const;
  /// Share won over stages first..last that were played; -1 when none was.
  double MeanWon(int first, int last) const;
  /// Castle share of the losses over stages first..last; -1 without losses.
  double CastleShare(int first, int last) const;
  int Unfinished() const;
  /// One CSV line per stage: pass,stage,battles,won,lost_castle,lost_lives,unfinished,
  /// mean_time,median_time,kills,power_ups,lives_lost (shares in percent).
  std::string CsvRows() const;
  static std::string CsvHeader();

 private:
  std::string name_;
  std::vector<StageFigures> stages_;
};

/// The goals the curve is held to, each "met" or "NOT met" with its figure; goals whose
/// battles were not played are left out. `person` is the pass with a reaction delay and
/// `idle` the idle player's, either may be null.
std::string GoalLines(const BalanceReport& computer, const BalanceReport* person,
                      const BalanceReport* idle);

}  // namespace bf::balance
