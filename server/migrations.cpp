/*
 * Keeps the store's schema as numbered steps and brings a store up to the newest one. Run opens a
 * single transaction, reads the highest version noted in schema_version, applies the later steps
 * in list order in the dialect of the open database, and notes each one as it goes. Nothing is
 * committed until the last step is through, so the tables and the version that vouches for them
 * appear together.
 */
#include "server/migrations.h"

#include <ctime>

namespace bf::server {

const std::vector<Migration>& Migrations::All() {
  // Built on the first call and kept for the life of the process. Each step spells the same tables
  // twice, since SQLite's INTEGER holds 64 bits but PostgreSQL's only 32: ids, times and scores
  // are BIGINT there. The UNIQUE keys make the store itself refuse a second row with the same
  // session and seq, or with the same replay_hash.
  static const std::vector<Migration> all = {
      {1,
       {
           "CREATE TABLE config_versions (id INTEGER PRIMARY KEY AUTOINCREMENT, record TEXT NOT "
           "NULL, note TEXT NOT NULL, published_at INTEGER NOT NULL)",
           "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, session TEXT NOT NULL, "
           "seq INTEGER NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL, time TEXT NOT NULL, "
           "day INTEGER NOT NULL, stage INTEGER, outcome TEXT, cause TEXT, seconds REAL, kills "
           "INTEGER, gifts INTEGER, lives_lost INTEGER, received_at INTEGER NOT NULL, UNIQUE "
           "(session, seq))",
           "CREATE INDEX events_by_name ON events (name, day)",
           "CREATE TABLE client_minutes (client TEXT NOT NULL, minute INTEGER NOT NULL, lines "
           "INTEGER NOT NULL, PRIMARY KEY (client, minute))",
           "CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, stage "
           "INTEGER NOT NULL, score INTEGER NOT NULL, claimed TEXT NOT NULL, replay TEXT NOT "
           "NULL, replay_hash TEXT NOT NULL UNIQUE, build TEXT NOT NULL, status TEXT NOT NULL, "
           "detail TEXT NOT NULL, submitted_at INTEGER NOT NULL, checked_at INTEGER)",
           "CREATE INDEX scores_by_stage ON scores (status, stage, score)",
           "CREATE TABLE check_jobs (score_id INTEGER PRIMARY KEY REFERENCES scores (id), "
           "taken_by TEXT, taken_until INTEGER NOT NULL DEFAULT 0)",
       },
       {
           "CREATE TABLE config_versions (id BIGSERIAL PRIMARY KEY, record TEXT NOT NULL, note "
           "TEXT NOT NULL, published_at BIGINT NOT NULL)",
           "CREATE TABLE events (id BIGSERIAL PRIMARY KEY, session TEXT NOT NULL, seq BIGINT NOT "
           "NULL, name TEXT NOT NULL, params TEXT NOT NULL, time TEXT NOT NULL, day BIGINT NOT "
           "NULL, stage INTEGER, outcome TEXT, cause TEXT, seconds DOUBLE PRECISION, kills "
           "INTEGER, "
           "gifts INTEGER, lives_lost INTEGER, received_at BIGINT NOT NULL, UNIQUE (session, "
           "seq))",
           "CREATE INDEX events_by_name ON events (name, day)",
           "CREATE TABLE client_minutes (client TEXT NOT NULL, minute BIGINT NOT NULL, lines "
           "BIGINT NOT NULL, PRIMARY KEY (client, minute))",
           "CREATE TABLE scores (id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, stage INTEGER NOT "
           "NULL, score BIGINT NOT NULL, claimed TEXT NOT NULL, replay TEXT NOT NULL, "
           "replay_hash TEXT NOT NULL UNIQUE, build TEXT NOT NULL, status TEXT NOT NULL, detail "
           "TEXT NOT NULL, submitted_at BIGINT NOT NULL, checked_at BIGINT)",
           "CREATE INDEX scores_by_stage ON scores (status, stage, score)",
           "CREATE TABLE check_jobs (score_id BIGINT PRIMARY KEY REFERENCES scores (id), "
           "taken_by TEXT, taken_until BIGINT NOT NULL DEFAULT 0)",
       }},
  };
  return all;
}

int Migrations::Run(Database& db) {
  const bool postgres = db.GetKind() == Database::Kind::Postgres;
  // Opened before the advisory lock, which PostgreSQL holds until the transaction ends: the lock
  // thus covers the version read, the steps and the commit.
  Transaction transaction(db);
  // Two processes starting together: the second waits here, then finds the work done.
  if (postgres) db.Query("SELECT pg_advisory_xact_lock(27182818)");
  // Runs at each start, a brand-new store included, because the version cannot be read before its
  // table exists.
  db.Query(postgres ? "CREATE TABLE IF NOT EXISTS schema_version (version BIGINT PRIMARY KEY, "
                      "applied_at BIGINT NOT NULL)"
                    : "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, "
                      "applied_at INTEGER NOT NULL)");
  int at = static_cast<int>(db.QueryInt("SELECT MAX(version) FROM schema_version"));
  // Takes the last entry as the newest, so steps must stay in ascending order and new ones go at
  // the end.
  const int newest = All().back().version;
  if (at > newest) {
    // Thrown before any step has run, so a store from a newer server keeps its tables as they are.
    throw DatabaseError("the store is at schema version " + std::to_string(at) +
                        ", newer than this server's " + std::to_string(newest) +
                        "; run a newer brickfire-server");
  }
  for (const Migration& step : All()) {
    if (step.version <= at) continue;
    // The order inside a step counts: check_jobs refers to scores, so scores has to be created
    // first.
    for (const char* sql : postgres ? step.postgres : step.sqlite) db.Query(sql);
    db.Query("INSERT INTO schema_version (version, applied_at) VALUES (?, ?)",
             {std::int64_t{step.version}, static_cast<std::int64_t>(std::time(nullptr))});
    // With the one step listed, a store at 0 runs it and returns 1; a store already at 1 skips it
    // and returns 1 too.
    at = step.version;
  }
  transaction.Commit();
  return at;
}

}  // namespace bf::server
