#pragma once
// The game's side of the leaderboard: sends a won battle's replay with its result line, and
// reads the board back. Nothing is sent unless the player gave the server's address.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/http_caller.h"

namespace bf {

struct LeaderboardEntry {
  std::string name;  ///< checked as a player name; anything else is dropped
  std::int64_t score = 0;
  int stage = 0;
  bool verified = false;
};

/// One request at a time on a worker thread; its outcome is read on the main thread. The
/// worker is cancelled and joined when the client goes.
class LeaderboardClient {
 public:
  /// `serverUrl`: the server's http(s) address; "api/scores" and "api/leaderboard" go under it.
  explicit LeaderboardClient(const std::string& serverUrl);
  ~LeaderboardClient();
  LeaderboardClient(const LeaderboardClient&) = delete;
  LeaderboardClient& operator=(const LeaderboardClient&) = delete;

  bool Valid() const { return base_.has_value(); }
  /// Starts sending a battle; false while another request is in flight or when invalid.
  bool Submit(std::string name, std::string resultLine, std::string replay);
  /// Starts reading the board of `stage` (0: all stages).
  bool Fetch(int stage);
  bool Busy() const { return busy_; }
  /// One line about the last request's outcome; empty while busy or before any.
  std::string Note() const;
  /// The board read last.
  std::vector<LeaderboardEntry> Board() const;

  /// Sends a battle and waits for the answer: one line saying how it went.
  std::string SubmitNow(const std::string& name, const std::string& resultLine,
                        const std::string& replay);

  /// The server's list; entries with a name that is not a player name are dropped.
  static bool ParseBoard(std::string_view json, std::vector<LeaderboardEntry>& out,
                         std::string& fault);

 private:
  HttpAddress Under(const std::string& path) const;
  std::string SubmitAndDescribe(const std::string& body);
  void StartWorker(std::function<void()> work);

  std::optional<HttpAddress> base_;
  HttpCaller caller_;
  std::thread worker_;
  std::atomic<bool> workerDone_{true};
  std::atomic<bool> busy_{false};
  mutable std::mutex mutex_;
  std::string note_;
  std::vector<LeaderboardEntry> board_;
};

}  // namespace bf
