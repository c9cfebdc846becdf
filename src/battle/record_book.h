#pragma once
// The player's records: the ten best battles, each with its replay kept in the data folder,
// and the totals of every battle played to its end.

#include <array>
#include <string>
#include <vector>

#include "battle/difficulty.h"

namespace bf {

/// One battle played to its end.
struct BattleRecord {
  int score = 0;
  int stage = 1;
  std::string date;  ///< "YYYY-MM-DD", the player's local date
  Difficulty::Level difficulty = Difficulty::Normal;
  bool won = false;
  /// The kept replay's file name in the data folder's records/ folder; "" when none.
  std::string replay;
};

struct RecordTotals {
  int battles = 0;
  int wins = 0;
  /// Tanks destroyed, by the score board's four rows (basic, fast, power, armoured).
  std::array<int, 4> kills{};
  int powerUps = 0;
  int seconds = 0;  ///< time played in battles
};

/// Kept in the preferences ("Records" holds the ten as JSON, "Total..." the counts) and the
/// replays in <data>/records/. A "Records" text that cannot be read is logged once, kept
/// under "RecordsUnreadable" and the list starts anew; a total that is not a count reads 0.
class RecordBook {
 public:
  static constexpr int kKept = 10;
  static constexpr const char* kRecordsKey = "Records";
  static constexpr const char* kUnreadableKey = "RecordsUnreadable";
  static constexpr const char* kFolder = "records";

  /// The best battles, highest score first (the earlier of equal scores first).
  static std::vector<BattleRecord> Best();
  static RecordTotals Totals();
  /// Counts a finished battle and, when it ranks among the ten, keeps `replayText` as its
  /// replay (the replay of the battle it pushes out is removed). Returns its place (0 the
  /// best) or -1 when it did not rank.
  static int Add(BattleRecord record, const std::array<int, 4>& kills, int powerUps, double seconds,
                 const std::string& replayText);
  /// The kept replay's path, or "" when the record has none or no data folder is set.
  static std::string ReplayPath(const BattleRecord& record);
  /// Today's local date as "YYYY-MM-DD".
  static std::string Today();

  /// The list as stored, and its reading (false with the fault when it cannot be used).
  static std::string ListText(const std::vector<BattleRecord>& records);
  static bool ParseList(const std::string& text, std::vector<BattleRecord>& out,
                        std::string& fault);
};

}  // namespace bf
