// The embedded store: one SQLite file in the data folder, in WAL mode so readers never wait
// for the writer.

#include <sqlite3.h>

#include "server/database.h"

namespace bf::server {
namespace {

// Owns one SQLite handle. It is opened with NOMUTEX, so SQLite does no locking of its own on it
// and two threads must not use it at the same time.
class SqliteDatabase final : public Database {
 public:
  explicit SqliteDatabase(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // A failed open usually still hands back a handle, which carries the message and has to be
      // closed; the text is copied before that.
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw DatabaseError("cannot open " + file + ": " + why);
    }
    sqlite3_busy_timeout(db_, 10000);
    Query("PRAGMA journal_mode=WAL", {});
    // In WAL mode this skips the sync at each commit: a power cut may lose the latest commits but
    // does not corrupt the file.
    Query("PRAGMA synchronous=NORMAL", {});
    // SQLite leaves foreign keys off by default and the setting belongs to the connection, so each
    // one must ask for it.
    Query("PRAGMA foreign_keys=ON", {});
  }
  ~SqliteDatabase() override { sqlite3_close(db_); }

  Kind GetKind() const override { return Kind::Sqlite; }
  // Takes the write lock at the start. A plain BEGIN that reads first can fail with SQLITE_BUSY
  // when it turns to writing, without the timeout helping.
  void Begin() override { Query("BEGIN IMMEDIATE", {}); }

  SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in sql is compiled and the rest is ignored, so pass one statement
    // per call.
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
      throw Fault("prepare");
    }
    // Finalizes the statement also when Bind or a step throws; one left open would keep
    // sqlite3_close from closing the handle.
    struct Finalize {
      sqlite3_stmt* s;
      ~Finalize() { sqlite3_finalize(s); }
    } finalize{statement};
    for (std::size_t i = 0; i < params.size(); ++i)
      Bind(statement, static_cast<int>(i + 1), params[i]);
    SqlRows rows;
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) throw Fault("step");
      SqlRow row;
      const int columns = sqlite3_column_count(statement);
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
          row.emplace_back();
        } else {
          // The text is fetched before its length because this call converts the value: an integer
          // 42 becomes "42", and sqlite3_column_bytes then counts those two bytes.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          row.emplace_back(
              std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

 private:
  void Bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) {
      rc = sqlite3_bind_null(statement, index);
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
      rc = sqlite3_bind_int64(statement, index, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
      rc = sqlite3_bind_double(statement, index, *d);
    } else {
      const std::string& text = std::get<std::string>(value);
      // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string need not outlive
      // the call.
      rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) throw Fault("bind");
  }

  DatabaseError Fault(const char* step) const {
    // The handle remembers only its latest error, so Fault must be called right after the call
    // that failed.
    const int code = sqlite3_errcode(db_);
    return DatabaseError(std::string("sqlite ") + step + ": " + sqlite3_errmsg(db_),
                         code == SQLITE_BUSY || code == SQLITE_LOCKED);
  }

  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<Database> Database::OpenSqlite(const std::string& file) {
  return std::make_unique<SqliteDatabase>(file);
}

}  // namespace bf::server
