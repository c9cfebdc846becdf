#pragma once
// The store's schema, in numbered steps run once each at start.

#include <vector>

#include "server/database.h"

namespace bf::server {

struct Migration {
  int version;
  /// Statements for SQLite and for PostgreSQL, run in one transaction.
  std::vector<const char*> sqlite;
  std::vector<const char*> postgres;
};

class Migrations {
 public:
  static const std::vector<Migration>& All();
  /// Brings the store to the newest version; safe when several processes start at once.
  /// Returns the version it stands at. Throws DatabaseError, and refuses a store newer than
  /// this server.
  static int Run(Database& db);
};

}  // namespace bf::server
