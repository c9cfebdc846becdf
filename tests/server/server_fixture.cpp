/*
 * Runs the real server and game binaries as child processes and gives tests a store, HTTP helpers
 * and the programs' output. Spawn starts both programs with their output in one pipe:
 * ServerProcess::Start reads the port from it, and RunGame reads it to the end. ServerTest::SetUp
 * must prepare the store before any server starts, because StartServer puts storeArgs_ in front of
 * the arguments; later servers thereby share that store. Scores settle in the background, so
 * SettledStatus polls for them.
 */
#include "server/server_fixture.h"

#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace bf::test {
namespace {

namespace fs = std::filesystem;

// Runs `args` with stdout and stderr into a pipe; the pid and the pipe's reading end.
bool Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int& pid,
           int& out) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  // The child keeps no reading end of its own pipe.
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    // Drops inherited BRICKFIRE_ variables. Otherwise a token set in the developer's shell would
    // reach a server that a test starts without one.
    if (std::string(*e).rfind("BRICKFIRE_", 0) != 0) envText.emplace_back(*e);
  }
  for (const std::string& e : extraEnv) envText.push_back(e);
  std::vector<char*> envp;
  // Pointers are taken once envText is complete; adding strings later could move them and leave
  // the pointers dangling.
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its writing end, or read would not report the end of output after the
  // child exits.
  close(pipeEnds[1]);
  if (rc != 0) {
    close(pipeEnds[0]);
    return false;
  }
  out = pipeEnds[0];
  return true;
}

// Quotes text for the shell. A single quote closes the string, adds an escaped quote and reopens
// it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "brickfire-server-test-XXXXXX").string();
  // mkdtemp fills in the X's in place. On failure path_ stays empty, which SetUp checks.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

// Takes the greatest path that has both programs, compared as text, so 16 wins over 15. A missing
// folder sets ec and gives an empty result.
std::string PostgresCluster::BinDir() {
  std::error_code ec;
  std::string best;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const fs::path bin = entry.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) {
      best = bin.string();
    }
  }
  return best;
}

// Builds the command text; the callers run it with std::system.
std::string PostgresCluster::Run(const std::string& command) const {
  // PostgreSQL will not run as root: as root, its own user runs it.
  const std::string as = getuid() == 0 ? "runuser -u postgres -- " : "";
  return as + command;
}

bool PostgresCluster::Start(std::string& fault) {
  const std::string bin = BinDir();
  std::string pattern = (fs::temp_directory_path() / "brickfire-pg-XXXXXX").string();
  if (bin.empty() || !mkdtemp(pattern.data())) {
    fault = "no PostgreSQL binaries or no temporary folder";
    return false;
  }
  dir_ = pattern;
  // mkdtemp makes the folder accessible to its owner alone, so as root it must be handed to
  // postgres before initdb writes there.
  if (getuid() == 0) {
    const passwd* user = getpwnam("postgres");
    if (!user || chown(dir_.c_str(), user->pw_uid, user->pw_gid) != 0) {
      fault = "no postgres user to run PostgreSQL as";
      return false;
    }
  }
  // The server's log is opened by the postgres user; this shell's own output goes elsewhere.
  const std::string log = dir_ + "/server.log";
  const std::string initLog = dir_ + "/initdb.log";
  const std::string init = Run(Quoted(bin + "/initdb") + " -D " + Quoted(dir_ + "/data") +
                               " -U brickfire -A trust -E UTF8 --no-sync") +
                           " >" + Quoted(initLog) + " 2>&1";
  // An empty listen_addresses turns TCP off, so 5432 just names the socket file in dir_ and
  // clusters in different folders do not collide. With -w, pg_ctl returns once the server accepts
  // connections or 60 seconds pass. fsync is off because the data is thrown away.
  const std::string start = Run(
      Quoted(bin + "/pg_ctl") + " -D " + Quoted(dir_ + "/data") + " -l " + Quoted(log) +
      " -w -t 60 -o " +
      Quoted("-k " + dir_ + " -c listen_addresses= -p 5432 -c fsync=off -c max_connections=100") +
      " start >/dev/null 2>&1");
  // The server is started only if initdb succeeded.
  if (std::system(init.c_str()) != 0 || std::system(start.c_str()) != 0) {
    std::string tail;
    for (const std::string& file : {initLog, log}) {
      FILE* f = std::fopen(file.c_str(), "r");
      // After a failed initdb the server log does not exist yet.
      if (!f) continue;
      char buffer[4096];
      tail.append(buffer, std::fread(buffer, 1, sizeof buffer, f));
      std::fclose(f);
    }
    fault = "PostgreSQL did not start: " + tail;
    return false;
  }
  started_ = true;
  return true;
}

std::string PostgresCluster::Url(const std::string& database) const {
  // The host is left empty before the slash and given as a folder in the query, which makes the
  // client library use the Unix socket there.
  return "postgresql://brickfire@/" + database + "?host=" + dir_ + "&port=5432";
}

PostgresCluster::~PostgresCluster() {
  if (started_) {
    // An immediate stop skips the orderly shutdown, which is enough because the folder is deleted
    // next.
    const std::string stop = Run(Quoted(BinDir() + "/pg_ctl") + " -D " + Quoted(dir_ + "/data") +
                                 " -m immediate -w stop >/dev/null 2>&1");
    [[maybe_unused]] const int rc = std::system(stop.c_str());
  }
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

bool ServerProcess::Start(const ServerOptions& options, std::string& fault) {
  std::vector<std::string> args = {std::string(BRICKFIRE_BINARY_DIR) + "/brickfire-server",
                                   "--port", "0"};
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env;
  if (options.withToken) env.push_back(std::string("BRICKFIRE_OPERATOR_TOKEN=") + kToken);
  int out = -1;
  if (!Spawn(args, env, pid_, out)) {
    fault = "cannot start " + args[0];
    return false;
  }
  // The first line names the port; later output goes to the test's own log through the pipe
  // being drained by nobody, so the server is quiet after it (it logs little).
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out, POLLIN, 0};
    // Waits at most 200 ms at a time, so the deadline is checked even when the server prints
    // nothing.
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(out, buffer, sizeof buffer);
    // End of output before a full line means that the server has exited.
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t at = text.find("listening on http://127.0.0.1:");
  if (at == std::string::npos) {
    close(out);
    fault = "the server did not start: " + text;
    Stop();
    return false;
  }
  // The searched text is 30 characters long, so atoi starts at the port's digits and stops at the
  // line's end.
  port_ = std::atoi(text.c_str() + at + 30);
  // Whatever it says later is drained on a thread of its own, so it never blocks on a full pipe.
  std::thread([out] {
    char buffer[4096];
    while (read(out, buffer, sizeof buffer) > 0) {
    }
    close(out);
  }).detach();
  return port_ > 0;
}

// Sends SIGTERM and allows 100 waits of 50 ms, about 5 seconds, before SIGKILL. Clearing pid_ lets
// the destructor call this again after an explicit stop.
void ServerProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = 0;
}

bool ServerProcess::Running() {
  int status = 0;
  return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
}

std::string ServerProcess::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

httplib::Client ServerProcess::Client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(30, 0);
  client.set_write_timeout(30, 0);
  return client;
}

void ServerTest::SetUp() {
  if (GetParam() == Store::Postgres) {
    if (PostgresCluster::BinDir().empty()) {
      // Leaves SetUp before any server starts, and the test body does not run.
      GTEST_SKIP() << "PostgreSQL is not installed here (Debian's postgresql package); the "
                      "PostgreSQL run of this test is skipped";
    }
    cluster_ = std::make_unique<PostgresCluster>();
    std::string fault;
    ASSERT_TRUE(cluster_->Start(fault)) << fault;
    storeArgs_ = {"--database", cluster_->Url()};
  } else {
    ASSERT_FALSE(data_.Path().empty());
    storeArgs_ = {"--data", data_.Path()};
  }
  StartServer(server_, extraArgs_);
}

void ServerTest::StartServer(ServerProcess& server, std::vector<std::string> args, bool withToken) {
  args.insert(args.begin(), storeArgs_.begin(), storeArgs_.end());
  std::string fault;
  // A failed ASSERT returns from this helper, not from the test that called it.
  ASSERT_TRUE(server.Start({args, withToken}, fault)) << fault;
}

httplib::Headers ServerTest::Operator() {
  return {{"Authorization", std::string("Bearer ") + kToken}};
}

httplib::Result ServerTest::Publish(const nlohmann::json& body) {
  return server_.Client().Post("/api/config", Operator(), body.dump(), "application/json");
}

httplib::Result ServerTest::PostJson(const std::string& path, const std::string& body) {
  return server_.Client().Post(path.c_str(), body, "application/json");
}

nlohmann::json ServerTest::GetJson(const std::string& path, int expectedStatus) {
  httplib::Result r = server_.Client().Get(path.c_str(), Operator());
  if (!r) {
    ADD_FAILURE() << "no answer to " << path;
    return {};
  }
  EXPECT_EQ(r->status, expectedStatus) << path << ": " << r->body;
  // Text that is not JSON gives a discarded value instead of an exception.
  return nlohmann::json::parse(r->body, nullptr, false);
}

std::int64_t ServerTest::StoredEvents() {
  return GetJson("/api/admin/figures").value("events", std::int64_t{-1});
}

// Polls every 100 ms for up to 120 seconds. After that it returns "pending", so the caller's
// comparison fails and shows it.
std::string ServerTest::SettledStatus(std::int64_t id) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::string status;
  while (std::chrono::steady_clock::now() < deadline) {
    status = GetJson("/api/scores/" + std::to_string(id)).value("status", std::string());
    if (status != "pending") return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return status;
}

// The dummy drivers let SDL run without a display or sound device. The status stays -1 when the
// game cannot be started or is ended by a signal.
GameRun RunGame(const std::vector<std::string>& args) {
  std::vector<std::string> all = {std::string(BRICKFIRE_BINARY_DIR) + "/brickfire"};
  all.insert(all.end(), args.begin(), args.end());
  GameRun run;
  int pid = 0;
  int out = -1;
  if (!Spawn(all, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, pid, out)) return run;
  // A game that never ends fails its test with what it printed, instead of holding up the run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  char buffer[4096];
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      // Breaks out to the shared close and waitpid below, so a killed game is reaped too.
      kill(pid, SIGKILL);
      run.output += "\n(the game was still running after 180 s and was stopped)";
      break;
    }
    pollfd p{out, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    const ssize_t n = read(out, buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace bf::test
