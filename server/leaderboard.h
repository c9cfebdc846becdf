#pragma once
// Scores that come with their battle's replay: kept at once, listed once a replay check
// reproduced the claimed result line.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/database_pool.h"
#include "server/event_ingest.h"

namespace bf::server {

class Leaderboard {
 public:
  /// A score's standing: "pending" until checked, then "verified" or "refused"; a replay of
  /// another build is kept as "unverified" and never checked.
  static constexpr const char* kPending = "pending";
  static constexpr const char* kVerified = "verified";
  static constexpr const char* kRefused = "refused";
  static constexpr const char* kUnverified = "unverified";

  struct Limits {
    /// Frames a submitted replay may hold: an hour at 60 frames a second.
    long maxReplayFrames = 216000;
  };

  Leaderboard(DatabasePool& pool, Limits limits) : pool_(pool), limits_(limits) {}

  /// A JSON body {"name", "result", "replay"}: 202 with {"id", "status"} when kept (200 with
  /// the first id when the same was sent before; 409 when that replay came with another name
  /// or result), 4xx with {"error"} when refused, and then nothing is kept.
  Answer Submit(const std::string& body);
  /// {"id", "name", "stage", "score", "status", "detail"} or 404.
  Answer Status(std::int64_t id);
  /// Best first, one entry per name: {"name", "score", "stage", "verified"}. Stage 0 is the
  /// overall board: each name's best scores of every stage added up, with the highest stage
  /// among them. Other builds' entries (verified false) only when `withUnverified`.
  nlohmann::json Board(int stage, bool withUnverified, int most = 100);

  /// The parts of a headless run's result line, checked; false with `fault`.
  struct Result {
    int stage = 0;
    std::string outcome;
    std::int64_t score = 0;
  };
  static bool ParseResult(const std::string& line, Result& out, std::string& fault);

 private:
  DatabasePool& pool_;
  Limits limits_;
};

}  // namespace bf::server
