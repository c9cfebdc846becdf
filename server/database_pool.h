#pragma once
// Connections to one store, lent to one thread at a time.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/database.h"

namespace bf::server {

class DatabasePool {
 public:
  /// `where`: a postgresql:// address, or else a SQLite file path.
  explicit DatabasePool(std::string where);
  DatabasePool(const DatabasePool&) = delete;
  DatabasePool& operator=(const DatabasePool&) = delete;

  /// A connection for the caller's thread; back to the pool when the lease ends.
  class Lease {
   public:
    Lease(DatabasePool& pool, std::unique_ptr<Database> db) : pool_(pool), db_(std::move(db)) {}
    ~Lease() { pool_.Return(std::move(db_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Database& operator*() const { return *db_; }
    Database* operator->() const { return db_.get(); }

   private:
    DatabasePool& pool_;
    std::unique_ptr<Database> db_;
  };

  /// Throws DatabaseError when no connection can be made.
  Lease Get();
  Database::Kind GetKind() const { return kind_; }
  /// Runs `work` in one transaction, trying again a few times while the store is busy.
  void InTransaction(const std::function<void(Database&)>& work);

 private:
  void Return(std::unique_ptr<Database> db);
  std::unique_ptr<Database> Open() const;

  std::string where_;
  Database::Kind kind_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Database>> idle_;
};

}  // namespace bf::server
