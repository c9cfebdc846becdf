/*
 * Plays a list of jobs and gathers their results, either in this process or spread over forked
 * workers. PlayAll forks the workers; each runs PlayOne on its share of the jobs and writes a
 * Message per battle into its own pipe. The parent polls the pipes, files the results by job index
 * and reaps each worker at the end of its stream. Success needs workers that exited with 0, the
 * full count of results, and a pass through AllStarted.
 */
#include "battle_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bf::balance {
namespace {

// Crosses the pipe as raw bytes, which works because both ends are the same program after fork;
// the members must stay free of pointers and other owned data.
struct Message {
  std::uint32_t index;
  BattleResult result;
};

// write may take part of the data or be interrupted by a signal, so this loops until the last byte
// is out.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A battle that never began would read as unfinished and bend every figure: say so and stop.
bool AllStarted(const std::vector<BattleJob>& jobs, const std::vector<BattleResult>& results) {
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (results[i].outcome != BattleResult::kNotStarted) continue;
    std::fprintf(stderr,
                 "\nbalance: stage %d could not be set up (its map or the assets beside the "
                 "binary are unreadable); no figures\n",
                 jobs[i].stage);
    return false;
  }
  return true;
}

}  // namespace

BattleResult BattlePool::PlayOne(const BattleJob& job) {
  const AutopilotBattle b = AutopilotBattle::Play(job.stage, job.seed, job.plan);
  // An outcome that matches no branch below keeps the default kUnfinished.
  BattleResult r;
  if (!b.started) {
    r.outcome = BattleResult::kNotStarted;
  } else if (b.summary.outcome == "won") {
    r.outcome = BattleResult::kWon;
  } else if (b.summary.outcome == "lost") {
    r.outcome = b.cause == AutopilotBattle::Cause::Castle ? BattleResult::kLostCastle
                                                          : BattleResult::kLostLives;
  }
  r.time = static_cast<float>(b.summary.time);
  r.kills = b.summary.kills;
  r.gifts = b.summary.gifts;
  r.livesLost = b.livesLost;
  return r;
}

bool BattlePool::PlayAll(const std::vector<BattleJob>& jobs, int workers,
                         const std::function<void(std::size_t)>& progress,
                         std::vector<BattleResult>& results) {
  results.assign(jobs.size(), BattleResult{});
  if (workers <= 1 || jobs.size() <= 1) {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      results[i] = PlayOne(jobs[i]);
      progress(i + 1);
    }
    return AllStarted(jobs, results);
  }
  // Text still buffered at fork would be copied into each child and could be printed again.
  std::fflush(stdout);
  std::fflush(stderr);
  struct Worker {
    pid_t pid;
    int fd;
    std::vector<char> pending;
  };
  std::vector<Worker> running;
  for (int w = 0; w < workers; ++w) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
      std::fprintf(stderr, "balance: no pipe for a worker: %s\n", std::strerror(errno));
      return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      std::fprintf(stderr, "balance: cannot start a worker: %s\n", std::strerror(errno));
      return false;
    }
    if (pid == 0) {
      close(pipeEnds[0]);
      // Worker w takes jobs w, w + workers and so on: with 4 workers and 10 jobs, worker 1 plays
      // 1, 5 and 9. Neighbouring jobs, often of one stage, are thus spread over the workers.
      for (std::size_t i = static_cast<std::size_t>(w); i < jobs.size();
           i += static_cast<std::size_t>(workers)) {
        const Message m{static_cast<std::uint32_t>(i), PlayOne(jobs[i])};
        if (!WriteAll(pipeEnds[1], &m, sizeof m)) _exit(1);
      }
      _exit(0);
    }
    // The parent must drop its write end, or read would not report the end of the stream once the
    // worker has exited; workers forked later would inherit it too.
    close(pipeEnds[1]);
    running.push_back({pid, pipeEnds[0], {}});
  }
  std::size_t done = 0;
  bool whole = true;
  std::vector<pollfd> fds;
  while (!running.empty()) {
    fds.clear();
    for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "balance: waiting for the workers failed: %s\n", std::strerror(errno));
      return false;
    }
    // Backwards, because the erase below shifts the entries after k; those are done already, and
    // fds[k] keeps matching running[k] for the rest.
    for (std::size_t k = fds.size(); k-- > 0;) {
      if (fds[k].revents == 0) continue;
      Worker& w = running[k];
      char buffer[4096];
      const ssize_t n = read(w.fd, buffer, sizeof buffer);
      if (n > 0) {
        w.pending.insert(w.pending.end(), buffer, buffer + n);
        std::size_t used = 0;
        // A read can end inside a message: with 24-byte messages, 4096 bytes hold 170 and leave
        // 16, which wait in pending for the next read.
        for (; w.pending.size() - used >= sizeof(Message); used += sizeof(Message)) {
          Message m;
          std::memcpy(&m, w.pending.data() + used, sizeof m);
          if (m.index < results.size()) results[m.index] = m.result;
          progress(++done);
        }
        w.pending.erase(w.pending.begin(), w.pending.begin() + static_cast<long>(used));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      close(w.fd);
      int status = 0;
      waitpid(w.pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "balance: a worker died (status %d); its battles are missing\n",
                     status);
        whole = false;
      }
      running.erase(running.begin() + static_cast<long>(k));
    }
  }
  if (whole && done != jobs.size()) {
    std::fprintf(stderr, "balance: %zu of %zu battles came back\n", done, jobs.size());
    whole = false;
  }
  return whole && AllStarted(jobs, results);
}

}  // namespace bf::balance
