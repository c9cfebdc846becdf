#pragma once
// The HTTP side of brickfire-server: its routes over the store's services.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/config_store.h"
#include "server/dashboard.h"
#include "server/database_pool.h"
#include "server/event_ingest.h"
#include "server/leaderboard.h"
#include "server/operator_token.h"
#include "server/replay_checker.h"
#include "server/server_options.h"

namespace httplib {
class Server;
}

namespace bf::server {

class BrickfireServer {
 public:
  /// Opens the store and brings its schema up to date; throws DatabaseError.
  BrickfireServer(const ServerOptions& options, OperatorToken token);
  ~BrickfireServer();
  BrickfireServer(const BrickfireServer&) = delete;
  BrickfireServer& operator=(const BrickfireServer&) = delete;

  /// Binds; the port (chosen when options.port is 0), or 0 when it cannot bind.
  int Bind();
  /// Serves until Stop; checks replays on its own thread meanwhile when asked to.
  void Serve();
  /// From any thread (a signal's waiting thread).
  void Stop();
  int SchemaVersion() const { return schema_; }

 private:
  void Routes();

  ServerOptions options_;
  OperatorToken token_;
  DatabasePool pool_;
  int schema_ = 0;
  ConfigStore config_;
  EventIngest events_;
  Leaderboard leaderboard_;
  Dashboard dashboard_;
  ReplayChecker checker_;
  std::unique_ptr<httplib::Server> http_;
  std::atomic<bool> stop_{false};
  std::thread checkerThread_;
};

}  // namespace bf::server
