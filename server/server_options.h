#pragma once
// The command line of brickfire-server.

#include <string>
#include <vector>

#include "server/event_ingest.h"
#include "server/leaderboard.h"

namespace bf::server {

struct ServerOptions {
  std::string dataDir;   ///< the SQLite store's folder
  std::string database;  ///< a postgresql:// address; empty: SQLite in dataDir
  std::string bind = "127.0.0.1";
  int port = 8080;  ///< 0: any free port, printed at start
  std::string tokenFile;
  std::string assetsDir;
  bool checker = true;
  bool help = false;
  EventIngest::Limits events;
  Leaderboard::Limits scores;

  /// False with one line in `error` on a bad option or value.
  bool Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};

}  // namespace bf::server
