#pragma once
// The records page: the ten best battles with their replays, the totals of every battle, and
// room for the online leaderboard.

#include <functional>
#include <string>
#include <vector>

#include "battle/record_book.h"
#include "platform/core/static_resets.h"
#include "ui/page_base.h"

namespace bf {

class UiText;

class RecordsPage : public PageBase {
 public:
  struct Row {
    UiText* rank = nullptr;
    UiText* score = nullptr;
    UiText* stage = nullptr;
    UiText* date = nullptr;
    UiText* difficulty = nullptr;
    /// The WATCH button; shown when the battle's replay is kept and can be played.
    Object* watch = nullptr;
  };
  std::vector<Row> rows;
  /// Battles, wins, time played, power-ups; then tanks destroyed by kind.
  UiText* totalBattles = nullptr;
  UiText* totalWins = nullptr;
  UiText* totalTime = nullptr;
  UiText* totalPowerUps = nullptr;
  std::vector<UiText*> totalKills;
  /// Says so when no battle has been played to its end.
  UiText* none = nullptr;
  /// An empty panel on the page kept for the online leaderboard: its builder fills it.
  Object* Leaderboard = nullptr;

  /// Plays a kept replay file; set by the app that can show one (without it, no WATCH).
  /// Returns false (logged) when the file cannot be played.
  static inline std::function<bool(const std::string& path)> watch;
  /// Whether a kept replay can be played by this build (one of an older build cannot).
  static inline std::function<bool(const std::string& path)> canWatch;
  static inline const bool watchReset_ = StaticResets::Add([] {
    watch = nullptr;
    canWatch = nullptr;
  });

  void OnActivate() override { Refresh(); }
  void Refresh();
  /// The WATCH button of row `row`.
  void Watch(int row);
  const std::vector<BattleRecord>& Shown() const { return shown_; }

  /// "1:02:05" or "12:40" for a number of seconds.
  static std::string Duration(int seconds);

 private:
  std::vector<BattleRecord> shown_;
};

}  // namespace bf
