/*
 * Plays a kept replay in the game's window and gives the person's game back afterwards. Start
 * checks the file, holds back the preferences, hands the replay to the session and requests a
 * battle, while Adopt takes over a replay the session is already playing. AfterFrame and
 * OnUserInput then decide when the watch is over and end it through Stop, which also undoes a
 * start that failed halfway.
 */
#include "replay/replay_watch.h"

#include "battle/difficulty.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "replay/battle_session.h"
#include "replay/shown_battle.h"
#include "scene/demo_label.h"
#include "services/ads_manager.h"
#include "services/analytics_client.h"
#include "ui/focus_pause.h"
#include "ui/level_page.h"
#include "ui/ui_manager.h"

namespace bf {

ReplayWatch::ReplayWatch(Engine& engine, BattleSession& session)
    : engine_(engine), session_(session) {}

ReplayWatch::~ReplayWatch() {
  // Stop works on the engine's scene, clock and preferences, so it is skipped once the engine is
  // gone.
  if (running_ && Engine::Exists()) Stop();
}

bool ReplayWatch::CanPlay(const std::string& path) {
  ReplayFile file;
  std::string fault;
  return ReplayFile::Load(path, file, fault) && BattleSession::Fits(file, fault);
}

bool ReplayWatch::Start(const std::string& path) {
  UiManager* ui = UiManager::Instance.Get();
  GameController* gc = GameController::Instance.Get();
  if (!ui || !gc || running_ || session_.Replaying() || session_.AutopilotOn()) return false;
  ReplayFile file;
  std::string fault;
  if (!ReplayFile::Load(path, file, fault) || !BattleSession::Fits(file, fault)) {
    LogWarning("replay", path + " cannot be watched: " + fault);
    return false;
  }
  // Placed after the checks that can refuse the file and before the first changed preference, so a
  // refusal leaves the preferences untouched.
  engine_.prefs.SuspendWrites();
  // Its battle is nobody's: no event of it is recorded (the switch goes back with the
  // preferences).
  engine_.prefs.WriteInt(AnalyticsClient::kRecordingKey, 0);
  FocusPause::StopAllSounds();
  Difficulty::PlayWithoutStoring(file.difficulty);
  GameData::PlayWithoutStoring(file.stage);
  // The move gives the file away, so its difficulty and stage are read before it.
  session_.Replay(std::move(file));
  ui->CloseMenuPage();
  ui->OpenGamePage();
  // As the pages start a battle: on the next whole frame, seeded by the session first.
  if (!gc->RequestStart(true)) {
    // running_ is still false here, so Stop restores everything but does not open the records
    // page.
    Stop();
    return false;
  }
  running_ = true;
  toRecords_ = true;
  decided_.reset();
  end_.Reset();
  AdsManager::HoldBanner(true);
  label_ = BuildDemoLabel(engine_.scene, "REPLAY").GetHandle();
  LogInfo("replay", "watching " + path);
  return true;
}

void ReplayWatch::Adopt() {
  if (running_ || !session_.Replaying()) return;
  running_ = true;
  toRecords_ = false;
  decided_.reset();
  end_.Reset();
  AdsManager::HoldBanner(true);
  label_ = BuildDemoLabel(engine_.scene, "REPLAY").GetHandle();
}

void ReplayWatch::AfterFrame() {
  if (!running_) return;
  // Gone, or left with the pause popup's STAGES: back where the watch began.
  const UiManager* ui = UiManager::Instance.Get();
  if (!GameController::Instance.Get() || !session_.Replaying() ||
      (ui && ui->LevelPage && ui->LevelPage->GetObject().IsActive())) {
    Stop();
    return;
  }
  // Returning while the person has paused keeps the pause out of the lingering time.
  if (!session_.Finished() || session_.PersonPaused()) return;
  // Asked once, on the first such frame after the replay ran out, and kept until the next watch.
  if (!decided_) decided_ = session_.DecidedSummary().has_value();
  // Unscaled time, so the count does not depend on the game's time scale.
  if (end_.Over(engine_.clock.UnscaledDeltaTime(), *decided_)) Stop();
}

bool ReplayWatch::OnUserInput(bool back) {
  if (!running_) return false;
  if (session_.PersonPaused() || (back && session_.PersonMayPause())) return false;
  Stop();
  return true;
}

void ReplayWatch::Stop() {
  // Remembered before the flag is cleared, as it decides below whether the records page opens.
  const bool wasRunning = running_;
  running_ = false;
  session_.StopReplay();
  AdsManager::HoldBanner(false);
  // The person's stage and difficulty again, before the level page shows them.
  GameData::PlayWithoutStoring(0);
  Difficulty::PlayWithoutStoring(std::nullopt);
  UiManager* ui = ReturnToLevelPage(engine_, label_);
  if (ui && wasRunning && toRecords_) ui->OpenMenuPage(ui->Records);
}

}  // namespace bf
