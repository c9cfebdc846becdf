#pragma once
// Takes the game's event batches: checks each line, keeps each line once, caps what one
// client may send in a minute.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/database_pool.h"

namespace bf::server {

/// An HTTP answer: status, a JSON body, and Retry-After seconds when the sender should wait.
struct Answer {
  int status = 200;
  std::string body;
  int retryAfter = 0;
};

class EventIngest {
 public:
  struct Limits {
    std::size_t maxBodyBytes = std::size_t{1} << 20;
    std::size_t maxLines = 500;
    std::size_t maxLineBytes = 4096;
    /// Lines one client (one address) may send in a minute, refused ones included.
    std::int64_t linesPerMinute = 6000;
  };

  EventIngest(DatabasePool& pool, Limits limits) : pool_(pool), limits_(limits) {}

  /// One batch (JSON lines) from `client`. 200 with what was stored, what was there already
  /// and which lines were refused; a refusal of the whole batch (4xx, 429, 503) stores nothing.
  /// A line that can never be taken is answered 200 and counted as refused, so the game does
  /// not send it again and again.
  Answer Take(const std::string& client, const std::string& body);

  /// The names the game sends, with their parameters, one line each (for the README and the
  /// refusal lines).
  static bool KnownName(const std::string& name);

 private:
  DatabasePool& pool_;
  Limits limits_;
  std::atomic<std::int64_t> lastSweep_{0};
};

}  // namespace bf::server
