/*
 * Takes claimed scores with their replays, stores each replay once and builds ranked lists. Submit
 * checks the request, then looks the replay up by its hash and either reports the stored entry or
 * inserts a new one. A replay from this build goes in as pending along with a row in check_jobs;
 * one from another build is stored as unverified without a job. Status and Board read the same
 * scores table, and Board leaves pending entries out.
 */
#include "server/leaderboard.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <vector>

#include "replay/battle_session.h"
#include "replay/replay_file.h"
#include "services/player_name.h"

namespace bf::server {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxResultLine = 256;

Answer Refuse(int status, const std::string& why) {
  Json body;
  body["error"] = why;
  return {status, body.dump(), 0};
}

// The key by which a replay is recognised: its length in bytes, a dash and 16 hex digits, so a
// text of 3 bytes starts with "3-". A change to the constants would make replays stored earlier
// look new.
std::string HashText(const std::string& text) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char out[24];
  std::snprintf(out, sizeof out, "%016" PRIx64, hash);
  return std::to_string(text.size()) + "-" + out;
}

bool Whole(const std::string& text, long long min, long long max, long long& out) {
  // 18 digits fit a long long, so stoll cannot throw after the digit loop.
  if (text.empty() || text.size() > 18) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  out = std::stoll(text);
  return out >= min && out <= max;
}

}  // namespace

// Walks the keys in their fixed order, one word per key with a single space between. The values of
// time, lives, kills, gifts and field are not examined, and outcome is copied as it stands for
// Submit to judge.
bool Leaderboard::ParseResult(const std::string& line, Result& out, std::string& fault) {
  static const std::vector<std::string> kKeys = {"stage", "outcome", "time",  "score",
                                                 "lives", "kills",   "gifts", "field"};
  if (line.size() > kMaxResultLine || line.rfind("result: ", 0) != 0) {
    fault = "the result line is not \"result: stage=N outcome=... score=N ...\"";
    return false;
  }
  std::size_t at = 8;
  for (const std::string& key : kKeys) {
    // After the last word `end` is the line's size and `at` one more, so a larger `at` means
    // nothing is left and substr would throw. Even one trailing space leaves `at` equal to the
    // size, which the check after the loop refuses.
    if (at > line.size()) {  // the line ended before this key
      fault = "the result line has no " + key + "= where it belongs";
      return false;
    }
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string word = line.substr(at, end - at);
    if (word.rfind(key + "=", 0) != 0) {
      fault = "the result line has no " + key + "= where it belongs";
      return false;
    }
    const std::string value = word.substr(key.size() + 1);
    long long n = 0;
    if (key == "stage") {
      if (!Whole(value, 1, 100, n)) return fault = "the result's stage is not 1 to 100", false;
      out.stage = static_cast<int>(n);
    } else if (key == "outcome") {
      out.outcome = value;
    } else if (key == "score") {
      if (!Whole(value, 0, 1'000'000'000, n))
        return fault = "the result's score is not a count", false;
      out.score = n;
    }
    at = end + 1;
  }
  if (at <= line.size()) {
    fault = "the result line goes on past field=";
    return false;
  }
  return true;
}

Answer Leaderboard::Submit(const std::string& body) {
  const Json json = Json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Refuse(400, "the body is not a JSON object");
  for (const char* key : {"name", "result", "replay"}) {
    if (!json.contains(key) || !json[key].is_string())
      return Refuse(400, std::string("\"") + key + "\" is missing or not a text");
  }
  std::string fault;
  const std::optional<std::string> name =
      PlayerName::Check(json["name"].get<std::string>(), &fault);
  if (!name) return Refuse(400, fault);
  const std::string claimed = json["result"].get<std::string>();
  Result result;
  if (!ParseResult(claimed, result, fault)) return Refuse(400, fault);
  if (result.outcome != "won") return Refuse(422, "only a won battle goes on the leaderboard");
  const std::string replayText = json["replay"].get<std::string>();
  ReplayFile replay;
  if (!ReplayFile::Parse(replayText, replay, fault))
    return Refuse(400, "the replay is refused: " + fault);
  if (replay.frames > limits_.maxReplayFrames) {
    return Refuse(413, "the replay holds " + std::to_string(replay.frames) + " frames, more than " +
                           std::to_string(limits_.maxReplayFrames));
  }
  if (replay.stage != result.stage)
    return Refuse(422, "the replay is of another stage than the result");
  const bool sameBuild = replay.build == BattleSession::Build();
  const std::string hash = HashText(replayText);
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  std::int64_t id = 0;
  bool existed = false;
  bool conflict = false;
  std::string status = sameBuild ? kPending : kUnverified;
  try {
    pool_.InTransaction([&](Database& db) {
      // A replay sent again gets its stored id and present status; nothing is inserted.
      const SqlRows known =
          db.Query("SELECT id, status, name, claimed FROM scores WHERE replay_hash = ?", {hash});
      existed = !known.empty();
      if (existed) {
        id = std::stoll(known[0][0].value_or("0"));
        status = known[0][1].value_or("");
        // The same replay under another checked name or result line is a conflict, and the first
        // entry stays as it was.
        conflict = known[0][2] != *name || known[0][3] != claimed;
        return;
      }
      id = db.QueryInt(
          "INSERT INTO scores (name, stage, score, claimed, replay, replay_hash, build, status, "
          "detail, submitted_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
          {*name, std::int64_t{result.stage}, result.score, claimed, replayText, hash, replay.build,
           status, sameBuild ? std::string() : "recorded by build " + replay.build, now});
      // In the same transaction as the score, so neither row is stored without the other.
      if (sameBuild) db.Query("INSERT INTO check_jobs (score_id) VALUES (?)", {id});
    });
  } catch (const DatabaseError&) {
    Answer busy = Refuse(503, "the store is busy; send the score again later");
    busy.retryAfter = 5;
    return busy;
  }
  if (conflict) return Refuse(409, "this replay was sent before with another name or result");
  Json answer;
  answer["id"] = id;
  answer["status"] = status;
  return {existed ? 200 : 202, answer.dump(), 0};
}

Answer Leaderboard::Status(std::int64_t id) {
  // The lease lasts to the end of this statement, so the connection is back in the pool before the
  // answer is built.
  const SqlRows rows = pool_.Get()->Query(
      "SELECT id, name, stage, score, status, detail FROM scores WHERE id = ?", {id});
  if (rows.empty()) return Refuse(404, "no such score");
  const SqlRow& r = rows[0];
  Json answer;
  answer["id"] = std::stoll(r[0].value_or("0"));
  answer["name"] = r[1].value_or("");
  answer["stage"] = std::stoi(r[2].value_or("0"));
  answer["score"] = std::stoll(r[3].value_or("0"));
  answer["status"] = r[4].value_or("");
  answer["detail"] = r[5].value_or("");
  return {200, answer.dump(), 0};
}

// A stage above 0 ranks that stage; otherwise each name's best scores are added up over its
// stages.
Json Leaderboard::Board(int stage, bool withUnverified, int most) {
  const std::string statuses = withUnverified ? "('verified', 'unverified')" : "('verified')";
  // Each name's best per stage; a verified copy outranks an unverified one of the same score.
  const std::string best =
      "SELECT name, stage, score, verified FROM (SELECT name, stage, score, CASE WHEN status = "
      "'verified' THEN 1 ELSE 0 END AS verified, ROW_NUMBER() OVER (PARTITION BY name, stage "
      "ORDER BY score DESC, CASE WHEN status = 'verified' THEN 0 ELSE 1 END, id) AS place FROM "
      "scores WHERE status IN " +
      statuses + ") AS ranked WHERE place = 1";
  // With an unverified 500, a verified 500 and a verified 400 for one name and stage, `best` keeps
  // the verified 500; an unverified 600, when let in, would win over it.
  std::string sql;
  std::vector<SqlValue> params;
  if (stage > 0) {
    sql = "SELECT name, score, stage, verified FROM (" + best +
          ") AS b WHERE stage = ? ORDER BY score DESC, name LIMIT ?";
    params = {std::int64_t{stage}, std::int64_t{most}};
  } else {
    // Columns come in the same order as in the query above, so one loop reads both. Bests of 500
    // on stage 2 and 300 on stage 7 give 800 and stage 7, and MIN(verified) is 1 only if every
    // summed score is verified.
    sql = "SELECT name, SUM(score) AS total, MAX(stage), MIN(verified) FROM (" + best +
          ") AS b GROUP BY name ORDER BY total DESC, name LIMIT ?";
    params = {std::int64_t{most}};
  }
  Json list = Json::array();
  for (const SqlRow& r : pool_.Get()->Query(sql, params)) {
    Json entry;
    entry["name"] = r[0].value_or("");
    entry["score"] = std::stoll(r[1].value_or("0"));
    entry["stage"] = std::stoi(r[2].value_or("0"));
    entry["verified"] = r[3].value_or("0") == "1";
    list.push_back(entry);
  }
  return list;
}

}  // namespace bf::server
