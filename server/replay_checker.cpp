/*
 * Settles waiting scores by playing their replays again. CheckNext leases a job in one short
 * transaction, plays the battle with no transaction open, then writes the verdict and drops the
 * job in a second one; Run repeats this until told to stop.
 */
#include "server/replay_checker.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "replay/autopilot_battle.h"
#include "replay/battle_session.h"
#include "replay/replay_file.h"

namespace bf::server {

ReplayChecker::ReplayChecker(DatabasePool& pool) : pool_(pool) {
  // The rest of the buffer is zero and gethostname is not given the last byte, so a name cut short
  // still ends properly.
  char host[256] = "host";
  gethostname(host, sizeof host - 1);
  me_ = std::string(host) + ":" + std::to_string(getpid());
}

ReplayChecker::Verdict ReplayChecker::Check(const std::string& replayText,
                                            const std::string& claimed) {
  ReplayFile replay;
  std::string fault;
  // Fits is asked only about a replay that parsed; fault comes from whichever of the two refused.
  if (!ReplayFile::Parse(replayText, replay, fault) || !BattleSession::Fits(replay, fault)) {
    return {false, "the replay cannot be played: " + fault};
  }
  const AutopilotBattle battle = AutopilotBattle::Replay(replay);
  const std::string line = battle.summary.Line();
  if (line != claimed)
    return {false, "the replay ends on \"" + line + "\", not the claimed result"};
  return {true, "the replay reproduces the result"};
}

bool ReplayChecker::CheckNext() {
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  const bool postgres = pool_.GetKind() == Database::Kind::Postgres;
  std::int64_t id = 0;
  // A new job has taken_until 0 and is free at once. One taken at 1000 is held until 1300 and can
  // be taken again from 1301.
  pool_.InTransaction([&](Database& db) {
    // Several checkers on PostgreSQL each skip the rows another has locked.
    id = db.QueryInt(std::string("UPDATE check_jobs SET taken_by = ?, taken_until = ? WHERE "
                                 "score_id = (SELECT score_id FROM check_jobs WHERE taken_until < "
                                 "? ORDER BY score_id LIMIT 1") +
                         (postgres ? " FOR UPDATE SKIP LOCKED" : "") + ") RETURNING score_id",
                     {me_, now + kLeaseSeconds, now});
  });
  // Score ids start at 1, so 0 can stand for no job.
  if (id == 0) return false;
  const SqlRows rows = pool_.Get()->Query("SELECT replay, claimed FROM scores WHERE id = ?", {id});
  // Kept when the score row is missing; the job is still deleted below, so it does not come round
  // again.
  Verdict verdict{false, "the score is gone"};
  if (!rows.empty()) verdict = Check(rows[0][0].value_or(""), rows[0][1].value_or(""));
  // The condition on "pending" lets the first verdict stand if a lease ran out and two checkers
  // finished the same score.
  pool_.InTransaction([&](Database& db) {
    db.Query("UPDATE scores SET status = ?, detail = ?, checked_at = ? WHERE id = ? AND status = ?",
             {std::string(verdict.verified ? "verified" : "refused"), verdict.detail,
              static_cast<std::int64_t>(std::time(nullptr)), id, std::string("pending")});
    db.Query("DELETE FROM check_jobs WHERE score_id = ?", {id});
  });
  return true;
}

void ReplayChecker::Run(const std::atomic<bool>& stop, int idleMilliseconds) {
  while (!stop) {
    bool worked = false;
    try {
      worked = CheckNext();
    } catch (const DatabaseError&) {
      // The store is away for now; the job waits for the next round.
    }
    // Sleeps only after an empty or failed round, so a backlog is worked off without pauses. The
    // stop flag is read between jobs, never during one.
    if (!worked) std::this_thread::sleep_for(std::chrono::milliseconds(idleMilliseconds));
  }
}

}  // namespace bf::server
