/*
 * Keeps running totals and a ranked list of battles in the preferences, with replay texts as
 * separate files. Add raises the totals, ranks the battle against the stored list, writes its
 * replay, drops what falls off the end and stores the list again. ListText and ParseList are the
 * two halves of one format and must change together. Both Best and Add read through ReadList,
 * which sets an unreadable list aside.
 */
#include "battle/record_book.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/kept_file.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/engine.h"

namespace bf {
namespace {

// Ample for ten entries of roughly 120 characters each; a longer text is refused before it is
// parsed.
constexpr std::size_t kMaxListText = std::size_t{16} * 1024;
constexpr const char* kBattlesKey = "TotalBattles";
constexpr const char* kWinsKey = "TotalWins";
constexpr const char* kPowerUpsKey = "TotalPowerUps";
constexpr const char* kSecondsKey = "TotalSeconds";

// Rows count from 0 but keys from 1, so row 0 is "TotalKills1". Add and Totals both build their
// keys here.
std::string KillsKey(std::size_t row) {
  return "TotalKills" + std::to_string(row + 1);
}

int Count(std::string_view key) {
  return GetPrefs().ReadIntIn(key, 0, INT_MAX, 0);
}

void AddTo(std::string_view key, long long amount) {
  // Added in 64 bits and capped, so a total stops at INT_MAX instead of overflowing. A negative
  // amount adds nothing, so totals never go down here.
  const long long sum = std::min<long long>(Count(key) + std::max<long long>(amount, 0), INT_MAX);
  GetPrefs().WriteInt(key, static_cast<int>(sum));
}

// Only names the game made: a stored name never leads outside the records folder.
bool OurReplayName(const std::string& name) {
  // The prefix and ending take 11 characters, so 12 leaves at least one between them.
  if (name.size() < 12 || name.size() > 48 || !name.starts_with("record-") ||
      !name.ends_with(".txt"))
    return false;
  // For "record-20240131-235959.txt", 26 characters long, this takes the 15 in "20240131-235959".
  // Digits and dashes alone leave no room for a slash or a dot.
  const std::string middle = name.substr(7, name.size() - 11);
  return middle.find_first_not_of("0123456789-") == std::string::npos;
}

// Checks the shape only, digits and dashes in their places, not whether the calendar has such a
// day.
bool ValidDate(const std::string& date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (date[i] < '0' || date[i] > '9') return false;
  }
  return true;
}

std::vector<BattleRecord> ReadList() {
  Preferences& prefs = GetPrefs();
  if (!prefs.Contains(RecordBook::kRecordsKey)) return {};
  // A fallback that is not valid JSON, so a value of another type can be told apart from any
  // usable list.
  constexpr std::string_view kNotText = "\x01";
  const std::string text = prefs.ReadString(RecordBook::kRecordsKey, kNotText);
  std::vector<BattleRecord> list;
  std::string fault = "is not a text";
  if (text != kNotText && RecordBook::ParseList(text, list, fault)) return list;
  // Kept, not dropped: the next record would otherwise write over it.
  LogWarning("prefs", std::string("\"") + RecordBook::kRecordsKey + "\" " + fault +
                          "; kept it as \"" + RecordBook::kUnreadableKey +
                          "\" and starting the records anew");
  prefs.WriteString(RecordBook::kUnreadableKey, text == kNotText ? std::string() : text);
  // An empty list parses cleanly, so the next read has nothing to warn about.
  prefs.WriteString(RecordBook::kRecordsKey, "[]");
  return {};
}

}  // namespace

// `won` goes out as 1 or 0 because ParseList wants an integer there and would refuse true or
// false.
std::string RecordBook::ListText(const std::vector<BattleRecord>& records) {
  nlohmann::json list = nlohmann::json::array();
  for (const BattleRecord& r : records) {
    list.push_back({{"score", r.score},
                    {"stage", r.stage},
                    {"date", r.date},
                    {"difficulty", std::string(Difficulty::Name(r.difficulty))},
                    {"won", r.won ? 1 : 0},
                    {"replay", r.replay}});
  }
  return list.dump();
}

bool RecordBook::ParseList(const std::string& text, std::vector<BattleRecord>& out,
                           std::string& fault) {
  if (text.size() > kMaxListText) {
    fault = "is longer than " + std::to_string(kMaxListText) + " characters";
    return false;
  }
  // With exceptions off, broken JSON comes back as a discarded value, which is not an array
  // either, so the check below covers both cases.
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) {
    fault = "is not a JSON list";
    return false;
  }
  if (list.size() > static_cast<std::size_t>(kKept)) {
    fault = "holds more than " + std::to_string(kKept) + " battles";
    return false;
  }
  std::vector<BattleRecord> read;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& e = list[i];
    const std::string at = "battle " + std::to_string(i + 1);
    // The tests run in this order because indexing a const object by a missing key is undefined.
    // The range is checked before the value is narrowed to int.
    auto integer = [&](const char* name, int min, int max, int& value) {
      if (!e.is_object() || !e.contains(name) || !e[name].is_number_integer()) return false;
      const auto v = e[name].get<long long>();
      if (v < min || v > max) return false;
      value = static_cast<int>(v);
      return true;
    };
    // Hides the parameter `text` inside the loop; the list has been parsed by then.
    auto text = [&](const char* name, std::string& value) {
      if (!e.is_object() || !e.contains(name) || !e[name].is_string()) return false;
      value = e[name].get<std::string>();
      return true;
    };
    BattleRecord r;
    int won = 0;
    std::string difficulty;
    if (!integer("score", 0, INT_MAX, r.score) || !integer("stage", 1, 100, r.stage) ||
        !integer("won", 0, 1, won)) {
      fault = "has " + at + " without a score, a stage from 1 to 100 or a won flag";
      return false;
    }
    if (!text("date", r.date) || !ValidDate(r.date)) {
      fault = "has " + at + " without a YYYY-MM-DD date";
      return false;
    }
    // A missing difficulty and an unknown word both end as an empty optional, so one check handles
    // them.
    const auto level =
        text("difficulty", difficulty) ? Difficulty::Parse(difficulty) : std::nullopt;
    if (!level) {
      fault = "has " + at + " without easy, normal or hard";
      return false;
    }
    // An empty name is a record without a replay and is accepted, but the key itself must be
    // there.
    if (!text("replay", r.replay) || (!r.replay.empty() && !OurReplayName(r.replay))) {
      fault = "has " + at + " with a replay name the game did not make";
      return false;
    }
    r.difficulty = *level;
    r.won = won != 0;
    read.push_back(std::move(r));
  }
  // Stored in order, but a hand-edited list is put in order rather than refused.
  std::stable_sort(read.begin(), read.end(),
                   [](const BattleRecord& a, const BattleRecord& b) { return a.score > b.score; });
  out = std::move(read);
  return true;
}

std::vector<BattleRecord> RecordBook::Best() {
  return ReadList();
}

RecordTotals RecordBook::Totals() {
  RecordTotals t;
  t.battles = Count(kBattlesKey);
  t.wins = Count(kWinsKey);
  for (std::size_t row = 0; row < t.kills.size(); ++row) t.kills[row] = Count(KillsKey(row));
  t.powerUps = Count(kPowerUpsKey);
  t.seconds = Count(kSecondsKey);
  return t;
}

std::string RecordBook::Today() {
  char date[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
  return date;
}

// Add deletes the file this names, so the name is checked here again, whatever the record's
// source.
std::string RecordBook::ReplayPath(const BattleRecord& record) {
  const std::string& dir = GetApp().DataDir();
  if (dir.empty() || !OurReplayName(record.replay)) return {};
  return dir + "/" + kFolder + "/" + record.replay;
}

// Nothing here checks `record`: its score, stage and date must already satisfy ParseList, or the
// next read sets the whole list aside. The totals come first, so a battle that does not rank still
// counts.
int RecordBook::Add(BattleRecord record, const std::array<int, 4>& kills, int powerUps,
                    double seconds, const std::string& replayText) {
  AddTo(kBattlesKey, 1);
  if (record.won) AddTo(kWinsKey, 1);
  for (std::size_t row = 0; row < kills.size(); ++row) AddTo(KillsKey(row), kills[row]);
  AddTo(kPowerUpsKey, powerUps);
  AddTo(kSecondsKey, std::llround(seconds));

  std::vector<BattleRecord> list = ReadList();
  // The first strictly lower score marks the place, so a new 500 among 900, 500, 500, 300 lands at
  // index 3, behind its equals. With no lower score the place is the list's size, which is 0 for
  // an empty list and too far down for a full one.
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const BattleRecord& r) { return r.score < record.score; });
  const int place = static_cast<int>(at - list.begin());
  if (place >= kKept) return -1;
  // Whatever name the caller passed is dropped; one is set only after the file has been written.
  record.replay.clear();
  const std::string& dir = GetApp().DataDir();
  if (!dir.empty() && !replayText.empty()) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string folder = dir + "/" + kFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Two battles within one second keep two files.
    const std::string path = KeptFile::FreeName(folder + "/record-" + stamp, ".txt");
    std::string error = ec ? ec.message() : "";
    // A failed folder or write costs the replay alone; the battle still enters the list.
    if (!ec && KeptFile::Replace(path, replayText, &error)) {
      record.replay = std::filesystem::path(path).filename().string();
    } else {
      LogWarning("records", "cannot keep the replay of the battle: " + error +
                                "; the record stays without it");
    }
  }
  list.insert(list.begin() + place, std::move(record));
  // The list held at most ten before the insert, so at most one record goes. Its replay path has
  // to be taken before the record is popped.
  while (list.size() > static_cast<std::size_t>(kKept)) {
    if (const std::string path = ReplayPath(list.back()); !path.empty()) {
      std::error_code ignored;
      // A file that cannot be deleted does not keep its record in the list.
      std::filesystem::remove(path, ignored);
    }
    list.pop_back();
  }
  GetPrefs().WriteString(kRecordsKey, ListText(list));
  return place;
}

}  // namespace bf
