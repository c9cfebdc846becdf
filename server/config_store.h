#pragma once
// The app configuration record, every version kept: the newest is the one served.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/database_pool.h"

namespace bf::server {

class ConfigStore {
 public:
  struct Version {
    std::int64_t id = 0;
    std::string record;
    std::string note;
    std::int64_t publishedAt = 0;
  };

  explicit ConfigStore(DatabasePool& pool) : pool_(pool) {}

  /// Checks `record` with the game's own reader and keeps it, written as the game writes it,
  /// as the new newest version. nullopt and one line in `fault` when the game would refuse it.
  std::optional<std::int64_t> Publish(const std::string& record, const std::string& note,
                                      std::string& fault);
  /// Publishes version `id`'s record again as the newest; nullopt with `fault` when unknown.
  std::optional<std::int64_t> Rollback(std::int64_t id, std::string& fault);
  /// Newest first.
  std::vector<Version> List(int most = 100);
  std::optional<Version> Current();

 private:
  std::int64_t Insert(const std::string& record, const std::string& note);
  DatabasePool& pool_;
};

}  // namespace bf::server
