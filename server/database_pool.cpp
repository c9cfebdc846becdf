/*
 * Lends out connections and runs retried transactions on them. Get reuses an idle connection or
 * opens one, and the lease's destructor hands it back through Return. The mutex guards just the
 * idle list, so opening a connection does not hold up other threads.
 */
#include "server/database_pool.h"

#include <chrono>
#include <thread>

namespace bf::server {
namespace {

constexpr std::size_t kMostIdle = 16;
constexpr int kTries = 5;

}  // namespace

DatabasePool::DatabasePool(std::string where)
    : where_(std::move(where)),
      kind_(where_.rfind("postgresql://", 0) == 0 || where_.rfind("postgres://", 0) == 0
                ? Database::Kind::Postgres
                : Database::Kind::Sqlite) {}

std::unique_ptr<Database> DatabasePool::Open() const {
  return kind_ == Database::Kind::Postgres ? Database::OpenPostgres(where_)
                                           : Database::OpenSqlite(where_);
}

DatabasePool::Lease DatabasePool::Get() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<Database> db = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(db));
    }
  }
  return Lease(*this, Open());
}

void DatabasePool::Return(std::unique_ptr<Database> db) {
  if (!db || db->Broken()) return;
  std::lock_guard lock(mutex_);
  if (idle_.size() < kMostIdle) idle_.push_back(std::move(db));
}

// `work` may run up to five times, so it must reset whatever it changes outside the store.
void DatabasePool::InTransaction(const std::function<void(Database&)>& work) {
  for (int attempt = 1;; ++attempt) {
    try {
      Lease db = Get();
      Transaction transaction(*db);
      work(*db);
      transaction.Commit();
      return;
    } catch (const DatabaseError& e) {
      if (!e.Busy() || attempt == kTries) throw;
      // The waits are 20, 40, 60 and 80 ms, with the rollback done and the lease ended.
      std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
    }
  }
}

}  // namespace bf::server
