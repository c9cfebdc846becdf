/*
 * Turns a batch of JSON lines into rows of the events table and answers with counts. Take splits
 * the body, ParseShallow and CheckLine turn each text into a Line, and CheckParams holds it
 * against the table in Rules. A bad line yields a fault text while the good ones go on. One
 * transaction first adds the batch to the client's count for the minute and then inserts the
 * lines, with session and seq keeping out repeats.
 */
#include "server/event_ingest.h"

#include <cctype>
#include <ctime>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace bf::server {
namespace {

using Json = nlohmann::ordered_json;

// A valid line reaches depth 3: the line object, its params list and a parameter object.
constexpr int kMaxDepth = 4;
constexpr std::size_t kMaxParams = 16;
constexpr std::size_t kMaxText = 256;
constexpr std::size_t kMaxFaults = 5;
// Each row binds 14 values, so a full statement carries 1400 parameters; databases limit how many
// one statement may have.
constexpr std::size_t kRowsPerInsert = 100;

enum class Type { Text, Int, Double };

struct ParamRule {
  const char* name;
  Type type;
  bool required;
};

struct EventRule {
  const char* name;
  std::vector<ParamRule> params;
};

// What the game logs; "PlayerLevel" and "Player Level N" carry the stage in their names.
const std::vector<EventRule>& Rules() {
  static const std::vector<EventRule> rules = {
      {"PlayCount", {{"Count", Type::Int, true}}},
      {"Event1", {{"pram1", Type::Int, false}, {"pram2", Type::Text, false}}},
      {"BattleEnd",
       {{"stage", Type::Int, true},
        {"outcome", Type::Text, true},
        {"cause", Type::Text, false},
        {"time", Type::Double, false},
        {"score", Type::Int, false},
        {"kills", Type::Int, false},
        {"gifts", Type::Int, false},
        {"livesLost", Type::Int, false}}},
      {"AdShown", {{"kind", Type::Text, true}}},
      {"Revive", {{"stage", Type::Int, true}}},
  };
  return rules;
}

// An event on its way to the store. CheckParams copies the values that have columns of their own
// into the optional fields, and those left empty are stored as NULL; `params` keeps the complete
// list as JSON text.
struct Line {
  std::string session;
  std::int64_t seq = 0;
  std::string name;
  std::string params;
  std::string time;
  std::int64_t day = 0;
  std::optional<std::int64_t> stage;
  std::optional<std::string> outcome;
  std::optional<std::string> cause;
  std::optional<double> seconds;
  std::optional<std::int64_t> kills, gifts, livesLost;
};

// A stage number in decimal, 1 to 100, and nothing else.
std::optional<std::int64_t> StageText(std::string_view text) {
  // Three digits hold the largest stage and keep `n` from overflowing. Leading zeros pass, so
  // "007" gives 7.
  if (text.empty() || text.size() > 3) return std::nullopt;
  std::int64_t n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 100) return std::nullopt;
  return n;
}

// Days since 1970-01-01 of "YYYY-MM-DD...", or nullopt.
std::optional<std::int64_t> DayOf(const std::string& time) {
  if (time.size() < 10 || time[4] != '-' || time[7] != '-') return std::nullopt;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(time[static_cast<std::size_t>(i)])))
      return std::nullopt;
  }
  std::int64_t y = std::stoll(time.substr(0, 4));
  const unsigned m = static_cast<unsigned>(std::stoi(time.substr(5, 2)));
  const unsigned d = static_cast<unsigned>(std::stoi(time.substr(8, 2)));
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  // Howard Hinnant's days-from-civil.
  y -= m <= 2;
  // The year is counted from March, which puts a leap day at its end. For 2024-03-01 the era is 5,
  // yoe 24, doy 0 and doe 8766, so the result is 5 * 146097 + 8766 - 719468 = 19783.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool Fail(std::string& fault, std::string why) {
  fault = std::move(why);
  return false;
}

// Fills `line` while checking, and needs `line.name` to be set already. There are three routes:
// "Player Level N" takes its stage from the name and returns early, "PlayerLevel" takes it from
// its single parameter, and the other names follow their entry in Rules. On false, `line` may be
// half filled and must be dropped.
bool CheckParams(const Json& params, Line& line, std::string& fault) {
  if (!params.is_array()) return Fail(fault, "\"params\" is not a list");
  if (params.size() > kMaxParams) return Fail(fault, "more than 16 parameters");
  const EventRule* rule = nullptr;
  for (const EventRule& r : Rules()) {
    if (line.name == r.name) rule = &r;
  }
  const bool playerLevel = line.name == "PlayerLevel";
  if (line.name.rfind("Player Level ", 0) == 0) {
    line.stage = StageText(std::string_view(line.name).substr(13));
    if (!line.stage) return Fail(fault, "\"" + line.name + "\" names no stage from 1 to 100");
    if (!params.empty()) return Fail(fault, "\"Player Level N\" carries no parameters");
    return true;
  }
  if (!rule && !playerLevel) return Fail(fault, "unknown event name");
  std::vector<bool> seen(rule ? rule->params.size() : 0, false);
  for (const Json& p : params) {
    // With exactly two keys, one of them `name`, just one is left for the value. The contains
    // tests must come before each [], because nlohmann's const operator[] has no defined result
    // for a missing key.
    if (!p.is_object() || p.size() != 2 || !p.contains("name") || !p["name"].is_string()) {
      return Fail(fault, "a parameter is not {\"name\", and one of text, int, double}");
    }
    const std::string name = p["name"].get<std::string>();
    Type type;
    if (p.contains("text") && p["text"].is_string()) {
      type = Type::Text;
      if (p["text"].get_ref<const std::string&>().size() > kMaxText)
        return Fail(fault, "parameter \"" + name + "\" is longer than 256 bytes");
    } else if (p.contains("int") && p["int"].is_number_integer()) {
      type = Type::Int;
    } else if (p.contains("double") && p["double"].is_number()) {
      type = Type::Double;
    } else {
      return Fail(fault, "parameter \"" + name + "\" has no text, int or double value");
    }
    if (playerLevel) {
      if (params.size() != 1 || name.rfind("Level", 0) != 0 || type != Type::Text)
        return Fail(fault, "\"PlayerLevel\" carries one text parameter LevelN");
      line.stage = StageText(std::string_view(name).substr(5));
      if (!line.stage) return Fail(fault, "\"" + name + "\" names no stage from 1 to 100");
      // `rule` is null for "PlayerLevel", so the lookup below must be skipped.
      continue;
    }
    std::size_t at = rule->params.size();
    for (std::size_t i = 0; i < rule->params.size(); ++i) {
      if (name == rule->params[i].name) at = i;
    }
    if (at == rule->params.size()) return Fail(fault, "unknown parameter \"" + name + "\"");
    if (seen[at]) return Fail(fault, "parameter \"" + name + "\" twice");
    seen[at] = true;
    // The reads of p["int"], p["text"] and p["double"] below rely on this check, since it ties the
    // key that is present to the parameter's name.
    if (rule->params[at].type != type)
      return Fail(fault, "parameter \"" + name + "\" has the wrong type");
    // Parameters with a column are copied; others, such as "score" and "kind", stay in the params
    // text alone.
    if (name == "stage") {
      const std::int64_t stage = p["int"].get<std::int64_t>();
      if (stage < 1 || stage > 100) return Fail(fault, "\"stage\" is not 1 to 100");
      line.stage = stage;
    } else if (name == "outcome") {
      line.outcome = p["text"].get<std::string>();
      if (*line.outcome != "won" && *line.outcome != "lost")
        return Fail(fault, "\"outcome\" is not won or lost");
    } else if (name == "cause") {
      line.cause = p["text"].get<std::string>();
    } else if (name == "time") {
      line.seconds = p["double"].get<double>();
    } else if (name == "kills" || name == "gifts" || name == "livesLost") {
      const std::int64_t n = p["int"].get<std::int64_t>();
      if (n < 0 || n > 1000) return Fail(fault, "parameter \"" + name + "\" is not 0 to 1000");
      (name == "kills" ? line.kills : name == "gifts" ? line.gifts : line.livesLost) = n;
    }
  }
  // An empty list never enters the loop, so the missing stage shows up here.
  if (playerLevel && !line.stage) return Fail(fault, "\"PlayerLevel\" carries no stage");
  for (std::size_t i = 0; rule && i < rule->params.size(); ++i) {
    if (rule->params[i].required && !seen[i])
      return Fail(fault, std::string("parameter \"") + rule->params[i].name + "\" is missing");
  }
  return true;
}

// One line as the game writes it; false with `fault` otherwise.
bool CheckLine(const Json& json, std::int64_t today, Line& line, std::string& fault) {
  if (!json.is_object()) return Fail(fault, "not a JSON object");
  const auto text = [&](const char* key, std::size_t most, std::string& out) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
      return Fail(fault, std::string("no text \"") + key + "\"");
    out = it->get<std::string>();
    if (out.empty() || out.size() > most)
      return Fail(fault, std::string("\"") + key + "\" is empty or too long");
    return true;
  };
  if (!text("name", 64, line.name) || !text("session", 64, line.session) ||
      !text("time", 40, line.time)) {
    return false;
  }
  const auto seq = json.find("seq");
  // nlohmann stores a whole number without a minus sign as unsigned, so -1 and 1.0 fail here. The
  // top, 2^53, ends the range in which a double holds every whole number, and it also makes the
  // cast to int64 lossless.
  if (seq == json.end() || !seq->is_number_unsigned() || seq->get<std::uint64_t>() == 0 ||
      seq->get<std::uint64_t>() > (std::uint64_t{1} << 53)) {
    return Fail(fault, "\"seq\" is not a whole number from 1");
  }
  line.seq = static_cast<std::int64_t>(seq->get<std::uint64_t>());
  const auto params = json.find("params");
  if (params == json.end()) return Fail(fault, "no \"params\"");
  if (!CheckParams(*params, line, fault)) return false;
  line.params = params->dump();
  // A clock far off (or a line kept for long) counts on the day it arrived.
  const std::optional<std::int64_t> day = DayOf(line.time);
  // With today at 20000, days 19970 to 20001 are kept, while 19969 or an unreadable time becomes
  // 20000. `line.time` keeps the text as sent.
  line.day = day && *day <= today + 1 && *day >= today - 30 ? *day : today;
  return true;
}

// nlohmann's parser with a depth count, so deep nesting is a refusal, not a stack overflow.
Json ParseShallow(const std::string& text) {
  int depth = 0;
  bool tooDeep = false;
  Json json = Json::parse(
      text,
      [&](int d, Json::parse_event_t event, Json&) {
        if (event == Json::parse_event_t::object_start ||
            event == Json::parse_event_t::array_start) {
          depth = d + 1;
          if (depth > kMaxDepth) tooDeep = true;
        }
        return !tooDeep;
      },
      false);
  // A value refused by the callback is left out rather than reported as an error, so the flag has
  // to mark the whole document as discarded.
  if (tooDeep) return Json::value_t::discarded;
  return json;
}

Json FaultList(const std::vector<std::string>& faults) {
  Json list = Json::array();
  for (const std::string& f : faults) list.push_back(f);
  return list;
}

template <class T>
SqlValue Optional(const std::optional<T>& value) {
  return value ? SqlValue(*value) : SqlValue(nullptr);
}

Answer Refuse(int status, const std::string& why, int retryAfter = 0) {
  Json body;
  body["error"] = why;
  return {status, body.dump(), retryAfter};
}

}  // namespace

// Looks at the prefix alone for "Player Level N": "Player Level 999" is known here, yet
// CheckParams refuses its stage.
bool EventIngest::KnownName(const std::string& name) {
  if (name == "PlayerLevel" || name.rfind("Player Level ", 0) == 0) return true;
  for (const EventRule& r : Rules()) {
    if (name == r.name) return true;
  }
  return false;
}

Answer EventIngest::Take(const std::string& client, const std::string& body) {
  if (body.empty()) return Refuse(400, "the batch is empty");
  if (body.size() > limits_.maxBodyBytes) return Refuse(413, "the batch is larger than allowed");
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t today = now / 86400;
  std::vector<Line> lines;
  std::vector<std::string> faults;
  std::size_t count = 0;
  std::size_t rejected = 0;
  std::size_t objects = 0;
  for (std::size_t start = 0; start < body.size();) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string text = body.substr(start, end - start);
    start = end + 1;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty()) continue;
    if (++count > limits_.maxLines) {
      return Refuse(413, "more than " + std::to_string(limits_.maxLines) + " lines in one batch");
    }
    std::string fault;
    Line line;
    if (text.size() > limits_.maxLineBytes) {
      fault = "longer than " + std::to_string(limits_.maxLineBytes) + " bytes";
    } else {
      const Json json = ParseShallow(text);
      if (json.is_discarded()) {
        fault = "not JSON (or nested too deep)";
      } else {
        objects += json.is_object();
        if (CheckLine(json, today, line, fault)) lines.push_back(std::move(line));
      }
    }
    if (!fault.empty()) {
      ++rejected;
      if (faults.size() < kMaxFaults)
        faults.push_back("line " + std::to_string(count) + ": " + fault);
    }
  }
  if (count == 0) return Refuse(400, "the batch holds no line");
  if (objects == 0) {
    Json answer;
    answer["error"] = "not a batch of event lines";
    answer["faults"] = FaultList(faults);
    return {400, answer.dump(), 0};
  }

  const std::int64_t minute = now / 60;
  std::size_t stored = 0;
  bool overCap = false;
  try {
    pool_.InTransaction([&](Database& db) {
      // InTransaction may run this again after a busy store, so the count starts over with each
      // try.
      stored = 0;
      // RETURNING gives the minute's total with this batch in it, whether the row is new or
      // updated. Refused lines are in `count` too.
      const std::int64_t sent = db.QueryInt(
          "INSERT INTO client_minutes (client, minute, lines) VALUES (?, ?, ?) ON CONFLICT "
          "(client, minute) DO UPDATE SET lines = client_minutes.lines + excluded.lines "
          "RETURNING lines",
          {client, minute, static_cast<std::int64_t>(count)});
      // With a limit of 6000, 5800 lines plus a batch of 300 give 6100 and are refused; exactly
      // 6000 passes.
      overCap = sent > limits_.linesPerMinute;
      // A plain return lets the transaction commit, which keeps the raised count; a throw would
      // roll it back.
      if (overCap) return;
      for (std::size_t first = 0; first < lines.size(); first += kRowsPerInsert) {
        const std::size_t last = std::min(lines.size(), first + kRowsPerInsert);
        std::string sql =
            "INSERT INTO events (session, seq, name, params, time, day, stage, outcome, cause, "
            "seconds, kills, gifts, lives_lost, received_at) VALUES ";
        std::vector<SqlValue> values;
        for (std::size_t i = first; i < last; ++i) {
          const Line& l = lines[i];
          sql += i == first ? "(" : ", (";
          sql += "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
          // The order must match the column list and the 14 placeholders.
          values.insert(values.end(),
                        {l.session, l.seq, l.name, l.params, l.time, l.day, Optional(l.stage),
                         Optional(l.outcome), Optional(l.cause), Optional(l.seconds),
                         Optional(l.kills), Optional(l.gifts), Optional(l.livesLost), now});
        }
        sql += " ON CONFLICT (session, seq) DO NOTHING RETURNING id";
        // A row skipped by DO NOTHING returns no id, so the size counts just the new rows.
        stored += db.Query(sql, values).size();
      }
    });
  } catch (const DatabaseError& e) {
    return Refuse(503, "the store is busy; send the batch again later", 5);
  }
  if (overCap) {
    // Counted all the same: a sender that ignores the answer stays refused.
    return Refuse(429,
                  "more than " + std::to_string(limits_.linesPerMinute) +
                      " lines from one client in a minute",
                  static_cast<int>(60 - now % 60));
  }
  // exchange stores the new minute and returns the old one in a single step, so later batches of
  // that minute skip the sweep. It runs outside the transaction, where its failure cannot undo the
  // stored lines.
  if (lastSweep_.exchange(minute) != minute) {
    try {
      pool_.Get()->Query("DELETE FROM client_minutes WHERE minute < ?", {minute - 5});
    } catch (const DatabaseError&) {
      // Swept again next minute.
    }
  }
  Json answer;
  answer["stored"] = stored;
  // Lines that passed but were not new. With 10 lines, 2 rejected and 5 stored, 3 are duplicates,
  // and the three counts add up to the non-empty lines sent.
  answer["duplicates"] = lines.size() - stored;
  answer["rejected"] = rejected;
  answer["faults"] = FaultList(faults);
  return {200, answer.dump(), 0};
}

}  // namespace bf::server
