#pragma once
// One connection to the server's store, SQLite or PostgreSQL, behind one small interface: SQL
// with "?" placeholders, rows of text.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bf::server {

/// A statement parameter.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
/// A row's columns as text; a SQL NULL is nullopt.
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

/// What a failed statement throws; `busy` when trying again later may succeed.
class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(const std::string& what, bool busy = false)
      : std::runtime_error(what), busy_(busy) {}
  bool Busy() const { return busy_; }

 private:
  bool busy_;
};

/// Not shared between threads: each thread leases its own from a DatabasePool.
class Database {
 public:
  enum class Kind { Sqlite, Postgres };
  virtual ~Database() = default;
  virtual Kind GetKind() const = 0;
  /// Runs one statement; "?" marks each parameter in order. Throws DatabaseError.
  virtual SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
  /// A transaction that takes the write lock at once (SQLite's BEGIN IMMEDIATE), so two
  /// writers never deadlock on an upgrade.
  virtual void Begin() = 0;
  /// The connection is lost and should not go back to its pool.
  virtual bool Broken() const { return false; }
  void Commit() { Query("COMMIT"); }
  void Rollback() { Query("ROLLBACK"); }

  /// The first column of the first row as an integer, or `fallback` without one.
  std::int64_t QueryInt(std::string_view sql, const std::vector<SqlValue>& params = {},
                        std::int64_t fallback = 0);

  /// The SQLite file `file` (created when absent).
  static std::unique_ptr<Database> OpenSqlite(const std::string& file);
  /// A PostgreSQL connection string (postgresql://...).
  static std::unique_ptr<Database> OpenPostgres(const std::string& url);
};

/// Begins on construction; rolls back unless committed, so a throw stores nothing half.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.Begin(); }
  ~Transaction() {
    if (open_) {
      try {
        db_.Rollback();
      } catch (const DatabaseError&) {
        // A broken connection has rolled back already.
      }
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    db_.Commit();
    open_ = false;
  }

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace bf::server
