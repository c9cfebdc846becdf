// brickfire-server: the operator's side of the game's services. brickfire-server --help

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "server/brickfire_server.h"

int main(int argc, char** argv) {
  bf::server::ServerOptions options;
  std::string error;
  if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
    std::fprintf(stderr, "brickfire-server: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(bf::server::ServerOptions::Usage(), stdout);
    return 0;
  }
  if (!options.assetsDir.empty()) bf::SetAssetsDir(options.assetsDir);
  const std::optional<bf::server::OperatorToken> token =
      bf::server::OperatorToken::Load(options.tokenFile, error);
  if (!token) {
    std::fprintf(stderr, "brickfire-server: %s\n", error.c_str());
    return 2;
  }
  // The game's own log would speak of every replayed battle.
  bf::SetLogToStderr(false);

  // Signals wait for one thread; every other thread is started with them blocked.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::unique_ptr<bf::server::BrickfireServer> server;
  try {
    server = std::make_unique<bf::server::BrickfireServer>(options, *token);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brickfire-server: the store cannot be opened: %s\n", e.what());
    return 1;
  }
  const int port = server->Bind();
  if (port == 0) {
    std::fprintf(stderr, "brickfire-server: cannot listen on %s port %d\n", options.bind.c_str(),
                 options.port);
    return 1;
  }
  std::printf("brickfire-server: %s store at schema %d, listening on http://%s:%d/%s\n",
              options.database.empty() ? "SQLite" : "PostgreSQL", server->SchemaVersion(),
              options.bind.c_str(), port,
              token->Set() ? "" : " (no operator token: publishing and the dashboard are shut)");
  std::fflush(stdout);

  std::atomic<bool> served{false};
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    if (!served) server->Stop();
  });
  server->Serve();
  // Serve also ends without a signal (the socket failed): the waiter is woken by one, which
  // stays blocked and pending for the rest of this short life.
  served = true;
  kill(getpid(), SIGTERM);
  waiter.join();
  return 0;
}
