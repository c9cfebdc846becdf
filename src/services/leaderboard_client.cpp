/*
 * Turns a battle or a stage number into one HTTP request under the server's address, and the
 * answer into a line of text or a checked board. Submit and Fetch do this on a worker thread that
 * leaves its results in note_ and board_ under mutex_, while SubmitNow sends on the caller's own
 * thread. busy_ tells the main thread when a result is ready and turns away a second Submit or
 * Fetch until then. Requests are refused while base_ is empty, since Under reads it without a
 * check.
 */
#include "services/leaderboard_client.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "services/player_name.h"

namespace bf {
namespace {

using Json = nlohmann::json;

// Counts kept entries: once 1000 are accepted, the rest of the list is not even looked at.
constexpr std::size_t kMaxEntries = 1000;

HttpLimits Limits() {
  HttpLimits limits;
  limits.maxBytes = std::size_t{256} * 1024;
  // A replay of a long battle is a few hundred kilobytes to send.
  limits.totalTimeout = std::chrono::milliseconds(20000);
  limits.maxRedirects = 0;
  return limits;
}

// With exceptions turned off, a body that is not JSON parses to a discarded value, which is no
// object, so it ends at the fixed text. The server's own reason is cut to its first 200 bytes.
std::string ErrorOf(const std::string& body) {
  const Json json = Json::parse(body, nullptr, false);
  if (json.is_object() && json.contains("error") && json["error"].is_string()) {
    return json["error"].get<std::string>().substr(0, 200);
  }
  return "no reason given";
}

}  // namespace

LeaderboardClient::LeaderboardClient(const std::string& serverUrl) {
  base_ = HttpAddress::Parse(serverUrl);
}

// Destroying a std::thread that is still joinable terminates the program, and the worker uses this
// object's members, so it must be over before they go.
LeaderboardClient::~LeaderboardClient() {
  if (worker_.joinable()) caller_.CancelAndJoin(worker_, workerDone_);
}

// Drops the query and ensures a slash before `path`: a target of "/game?x=1" with "api/scores"
// becomes "/game/api/scores".
HttpAddress LeaderboardClient::Under(const std::string& path) const {
  HttpAddress address = *base_;
  std::string target = address.target.substr(0, address.target.find('?'));
  if (target.empty() || target.back() != '/') target += '/';
  address.target = target + path;
  return address;
}

// A finished thread must still be joined before worker_ can be assigned again. Callers test busy_
// first, so this join waits for no more than the old thread's last steps.
void LeaderboardClient::StartWorker(std::function<void()> work) {
  if (worker_.joinable()) worker_.join();
  // Both flags are set before the thread exists; set afterwards, they could overwrite what a quick
  // worker has already stored.
  busy_ = true;
  workerDone_ = false;
  worker_ = std::thread([this, work = std::move(work)] {
    work();
    // Cleared after work() has stored its outcome, so whoever sees busy_ false finds the new note.
    busy_ = false;
    workerDone_ = true;
  });
}

std::string LeaderboardClient::SubmitAndDescribe(const std::string& body) {
  const HttpAnswer answer =
      caller_.Send("POST", Under("api/scores"), body, "application/json", Limits());
  if (answer.kind != HttpAnswer::Kind::Answered) {
    return "the score could not be sent to " + base_->Origin() + " (" + answer.detail + ")";
  }
  if (answer.status == 200 || answer.status == 202) {
    const Json json = Json::parse(answer.body, nullptr, false);
    if (json.is_object() && json.contains("id") && json["id"].is_number_integer() &&
        json.contains("status") && json["status"].is_string()) {
      return "the score was sent as number " + std::to_string(json["id"].get<std::int64_t>()) +
             " (" + json["status"].get<std::string>() + ")";
    }
    return "the server answered the score with something unreadable";
  }
  return "the server refused the score (HTTP " + std::to_string(answer.status) + ": " +
         ErrorOf(answer.body) + ")";
}

bool LeaderboardClient::Submit(std::string name, std::string resultLine, std::string replay) {
  if (!base_ || busy_) return false;
  const std::string body = Json{{"name", name}, {"result", resultLine}, {"replay", replay}}.dump();
  StartWorker([this, body] {
    std::string note = SubmitAndDescribe(body);
    // Locked once the request is over, so a reader of the board never waits for the network.
    std::lock_guard lock(mutex_);
    note_ = std::move(note);
  });
  return true;
}

std::string LeaderboardClient::SubmitNow(const std::string& name, const std::string& resultLine,
                                         const std::string& replay) {
  if (!base_) return "no leaderboard address";
  return SubmitAndDescribe(Json{{"name", name}, {"result", resultLine}, {"replay", replay}}.dump());
}

bool LeaderboardClient::Fetch(int stage) {
  if (!base_ || busy_) return false;
  StartWorker([this, stage] {
    const HttpAnswer answer = caller_.Send(
        "GET", Under("api/leaderboard?stage=" + std::to_string(stage)), "", "", Limits());
    std::vector<LeaderboardEntry> board;
    std::string note;
    std::string fault;
    if (answer.kind != HttpAnswer::Kind::Answered) {
      note = "the leaderboard could not be read (" + answer.detail + ")";
    } else if (answer.status != 200) {
      note = "the leaderboard could not be read (HTTP " + std::to_string(answer.status) + ")";
    } else if (!ParseBoard(answer.body, board, fault)) {
      note = "the leaderboard's answer is refused: " + fault;
    }
    std::lock_guard lock(mutex_);
    note_ = std::move(note);
    // An empty note means success; after a failed read the previous board stays.
    if (note_.empty()) board_ = std::move(board);
  });
  return true;
}

std::string LeaderboardClient::Note() const {
  // note_ still holds the previous request's line while a new one runs, so it is held back.
  if (busy_) return {};
  std::lock_guard lock(mutex_);
  return note_;
}

std::vector<LeaderboardEntry> LeaderboardClient::Board() const {
  std::lock_guard lock(mutex_);
  return board_;
}

// One malformed entry refuses the whole list, whereas a name that fails the check costs just its
// own entry. On false, `out` may hold the entries before the bad one; Fetch discards them because
// its note is then filled.
bool LeaderboardClient::ParseBoard(std::string_view json, std::vector<LeaderboardEntry>& out,
                                   std::string& fault) {
  out.clear();
  const Json list = Json::parse(json, nullptr, false);
  if (!list.is_array()) {
    fault = "not a JSON list";
    return false;
  }
  for (const Json& e : list) {
    if (out.size() == kMaxEntries) break;
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("score") ||
        !e["score"].is_number_integer() || !e.contains("stage") ||
        !e["stage"].is_number_integer() || !e.contains("verified") || !e["verified"].is_boolean()) {
      fault = "an entry is not {\"name\", \"score\", \"stage\", \"verified\"}";
      return false;
    }
    // A name the game would not let a player choose is not drawn.
    const std::optional<std::string> name = PlayerName::Check(e["name"].get<std::string>());
    if (!name) continue;
    // Read as 64 bits so that the range is tested before narrowing to int: 35 stays 35, while 101
    // or -1 becomes 0.
    const std::int64_t stage = e["stage"].get<std::int64_t>();
    out.push_back({*name, e["score"].get<std::int64_t>(),
                   stage >= 0 && stage <= 100 ? static_cast<int>(stage) : 0,
                   e["verified"].get<bool>()});
  }
  return true;
}

}  // namespace bf
