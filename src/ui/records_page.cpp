/*
 * Paints the best battles and the totals into labels, and starts a replay on request. Refresh, run
 * on each activation, copies the best list into shown_; Watch picks from that same copy, so a
 * pressed row means the battle the player sees, even if the book has changed since.
 */
#include "ui/records_page.h"

#include <cstdio>

#include "platform/core/kept_file.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/ui_text.h"

namespace bf {
namespace {

void Put(UiText* label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

std::string RecordsPage::Duration(int seconds) {
  char text[32];
  // 3725 seconds give 3725 / 3600 = 1 hour, 3725 / 60 % 60 = 2 minutes and 5 seconds: "1:02:05".
  // Below an hour the minutes are not padded.
  const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  if (h > 0) {
    std::snprintf(text, sizeof text, "%d:%02d:%02d", h, m, s);
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", m, s);
  }
  return text;
}

void RecordsPage::Refresh() {
  shown_ = RecordBook::Best();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const bool filled = i < shown_.size();
    // Null for a row without a battle; each use below is behind filled.
    const BattleRecord* r = filled ? &shown_[i] : nullptr;
    Put(row.rank, filled ? std::to_string(i + 1) : "");
    Put(row.score, filled ? std::to_string(r->score) : "");
    Put(row.stage, filled ? std::to_string(r->stage) + (r->won ? " CLEAR" : "") : "");
    Put(row.date, filled ? r->date : "");
    Put(row.difficulty, filled ? std::string(Difficulty::Title(r->difficulty)) : "");
    if (row.watch) {
      const std::string path = filled ? RecordBook::ReplayPath(*r) : std::string();
      // WATCH needs a player function, a path and a regular file there; canWatch has a say only
      // when it is set.
      row.watch->SetActivated(watch && !path.empty() &&
                              KeptFile::Check(path) == KeptFile::Kind::Regular &&
                              (!canWatch || canWatch(path)));
    }
  }
  if (none) none->GetObject().SetActivated(shown_.empty());
  const RecordTotals t = RecordBook::Totals();
  Put(totalBattles, std::to_string(t.battles));
  Put(totalWins, std::to_string(t.wins));
  Put(totalTime, Duration(t.seconds));
  Put(totalPowerUps, std::to_string(t.powerUps));
  for (std::size_t k = 0; k < totalKills.size() && k < t.kills.size(); ++k)
    Put(totalKills[k], std::to_string(t.kills[k]));
}

void RecordsPage::Watch(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= shown_.size() || !watch) return;
  const std::string path = RecordBook::ReplayPath(shown_[static_cast<std::size_t>(row)]);
  if (path.empty() || !watch(path)) {
    LogWarning("records", "the replay of battle " + std::to_string(row + 1) + " cannot be played");
    // Checks the files again, so the button goes if the replay has vanished since the page was
    // painted.
    Refresh();
  }
}

}  // namespace bf
