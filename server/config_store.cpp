/*
 * Keeps the app configuration as a growing list of rows. Publish checks a record with the game's
 * parser and Rollback looks up an old row; both end in Insert, which adds a row and returns its
 * id. Nothing here changes or deletes a row, so the highest id is the current version and the
 * table is the history.
 */
#include "server/config_store.h"

#include <cstdlib>
#include <ctime>

#include "services/api_infor.h"

namespace bf::server {
namespace {

constexpr std::size_t kMaxNote = 200;

std::int64_t Int(const std::optional<std::string>& text) {
  return text ? std::strtoll(text->c_str(), nullptr, 10) : 0;
}

}  // namespace

std::optional<std::int64_t> ConfigStore::Publish(const std::string& record, const std::string& note,
                                                 std::string& fault) {
  std::string error;
  const std::optional<ApiInfor> parsed = ApiInfor::FromJson(record, &error);
  if (!parsed) {
    fault = "the record is refused as the game would refuse it: " + error;
    return std::nullopt;
  }
  // The limit counts bytes, so text outside ASCII reaches it sooner.
  if (note.size() > kMaxNote) {
    fault = "the note is longer than " + std::to_string(kMaxNote) + " bytes";
    return std::nullopt;
  }
  // Stores the parsed record written out again, not the caller's text, so spacing and the like do
  // not survive.
  return Insert(parsed->ToJson(), note);
}

std::optional<std::int64_t> ConfigStore::Rollback(std::int64_t id, std::string& fault) {
  SqlRows rows = pool_.Get()->Query("SELECT record FROM config_versions WHERE id = ?", {id});
  if (rows.empty() || !rows[0][0]) {
    fault = "there is no version " + std::to_string(id);
    return std::nullopt;
  }
  // The old record is not parsed again, since Publish checked it before it was first stored.
  return Insert(*rows[0][0], "rollback to version " + std::to_string(id));
}

std::int64_t ConfigStore::Insert(const std::string& record, const std::string& note) {
  std::int64_t id = 0;
  pool_.InTransaction([&](Database& db) {
    id = db.QueryInt(
        "INSERT INTO config_versions (record, note, published_at) VALUES (?, ?, ?) RETURNING id",
        {record, note, static_cast<std::int64_t>(std::time(nullptr))});
  });
  return id;
}

std::vector<ConfigStore::Version> ConfigStore::List(int most) {
  std::vector<Version> out;
  for (const SqlRow& row : pool_.Get()->Query(
           "SELECT id, record, note, published_at FROM config_versions ORDER BY id DESC LIMIT ?",
           {std::int64_t{most}})) {
    out.push_back({Int(row[0]), row[1].value_or(""), row[2].value_or(""), Int(row[3])});
  }
  return out;
}

std::optional<ConfigStore::Version> ConfigStore::Current() {
  std::vector<Version> newest = List(1);
  if (newest.empty()) return std::nullopt;
  return newest.front();
}

}  // namespace bf::server
