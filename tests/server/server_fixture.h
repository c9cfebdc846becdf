#pragma once
// brickfire-server as a child process on a free loopback port, over SQLite in a fresh folder or
// a throwaway PostgreSQL cluster of its own; and the game binary, run to its end.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bf::test {

enum class Store { Sqlite, Postgres };

inline void PrintTo(Store store, std::ostream* os) {
  *os << (store == Store::Sqlite ? "Sqlite" : "Postgres");
}

inline std::string StoreName(const ::testing::TestParamInfo<Store>& info) {
  return ::testing::PrintToString(info.param);
}

/// The token the tests' servers are started with.
inline constexpr const char* kToken = "test-operator-token-0123456789";

/// A fresh folder under the system's temporary one, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

/// initdb and pg_ctl of Debian's postgresql package, run as the postgres user when the tests
/// run as root (PostgreSQL refuses root). Listens on a Unix socket in its own folder only.
class PostgresCluster {
 public:
  /// The folder of initdb, or empty when PostgreSQL is not installed.
  static std::string BinDir();
  PostgresCluster() = default;
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;
  /// False with the tail of its log in `fault`.
  bool Start(std::string& fault);
  std::string Url(const std::string& database = "postgres") const;

 private:
  std::string Run(const std::string& command) const;
  std::string dir_;
  bool started_ = false;
};

struct ServerOptions {
  std::vector<std::string> args;
  bool withToken = true;
};

/// One server process; stopped (SIGTERM, then waited for) when destroyed.
class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  /// Starts it with --port 0 and `args`; false with what it printed in `fault`.
  bool Start(const ServerOptions& options, std::string& fault);
  void Stop();
  bool Running();
  std::string Url(const std::string& path = "") const;
  httplib::Client Client() const;

 private:
  int pid_ = 0;
  int port_ = 0;
};

/// A server over the store of the test's parameter: SQLite in a temporary folder, or
/// PostgreSQL in a cluster started for this test (skipped, saying so, when PostgreSQL is not
/// installed here).
class ServerTest : public ::testing::TestWithParam<Store> {
 protected:
  void SetUp() override;
  /// Starts (another) server process over the same store.
  void StartServer(ServerProcess& server, std::vector<std::string> args = {},
                   bool withToken = true);
  ServerProcess server_;
  std::vector<std::string> extraArgs_;

  /// Operator requests.
  httplib::Result Publish(const nlohmann::json& body);
  static httplib::Headers Operator();
  httplib::Result PostJson(const std::string& path, const std::string& body);
  nlohmann::json GetJson(const std::string& path, int expectedStatus = 200);
  /// Events stored, from the dashboard's figures.
  std::int64_t StoredEvents();
  /// Waits until score `id` is no longer pending; its status.
  std::string SettledStatus(std::int64_t id);

 private:
  TempFolder data_;
  std::unique_ptr<PostgresCluster> cluster_;
  std::vector<std::string> storeArgs_;
};

/// The game binary run to its end: what it printed and its exit status.
struct GameRun {
  int status = -1;
  std::string output;
};
GameRun RunGame(const std::vector<std::string>& args);

}  // namespace bf::test
