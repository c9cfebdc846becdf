#include "replay/battle_session.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "battle/custom_stage.h"
#include "battle/difficulty.h"
#include "battle/game_controller.h"
#include "battle/game_data.h"
#include "battle/map_file.h"
#include "battle/record_book.h"
#include "enemies/level_manager.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "player/player.h"
#include "scene/enemy_templates.h"
#include "scene/game_art.h"
#include "services/house_ad_presenter.h"
#include "ui/interstitials.h"
#include "ui/popup_page.h"
#include "ui/ui_manager.h"

#ifndef BRICKFIRE_VERSION
#define BRICKFIRE_VERSION "0"
#endif

namespace bf {
namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Mix(std::uint64_t& hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= kFnvPrime;
  }
}

std::string Hex(std::uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

}  // namespace

BattleSession::BattleSession(Engine& engine) : engine_(engine) {
  engine_.SetPhaseObserver([this](FramePhase phase) { OnPhase(phase); });
  GameController::onRequestedStart = [this] { OnRequestedStart(); };
}

BattleSession::~BattleSession() {
  GameController::onRequestedStart = nullptr;
  engine_.input.LockTo(std::nullopt);
  engine_.SetPhaseObserver(nullptr);
}

std::string BattleSession::Build() {
  std::uint64_t hash = kFnvOffset;
  // Raised whenever a rule of play changes (how tanks move, block or fire), so a replay kept by
  // an earlier build is refused instead of played out to another end. 1: an enemy tank boxed
  // in for a second drives out through the tanks it overlaps. 2: a tank still ahead of a new
  // one when its entry grace ends blocks it.
  constexpr int kRulesRevision = 2;
  Mix(hash, &kRulesRevision, sizeof kRulesRevision);
  const std::string_view roster = LevelManager::MapConfig();
  Mix(hash, roster.data(), roster.size());
  for (const EnemyKind& kind : EnemyKinds()) {
    Mix(hash, kind.name, std::strlen(kind.name));
    const float values[] = {kind.moveSpeed, kind.attackSpeed, kind.bulletSpeed};
    const int whole[] = {kind.variant, kind.points};
    Mix(hash, values, sizeof values);
    Mix(hash, whole, sizeof whole);
  }
  return std::string(BRICKFIRE_VERSION) + "-" + Hex(hash).substr(0, 8);
}

bool BattleSession::MapHash(int stage, std::uint64_t& out) {
  MapFile map;
  if (const CustomStage::Infor* own = CustomStage::Current())
    map = own->map;
  else if (!MapFile::Load(MapFile::PathOf(stage), kTileCodes, map))
    return false;
  std::uint64_t hash = kFnvOffset;
  Mix(hash, &map.height, sizeof map.height);
  Mix(hash, &map.width, sizeof map.width);
  for (const MapLayer& layer : map.layers) {
    Mix(hash, layer.name.data(), layer.name.size());
    Mix(hash, layer.data.data(), layer.data.size() * sizeof(std::uint32_t));
  }
  out = hash;
  return true;
}

bool BattleSession::Fits(const ReplayFile& file, std::string& fault) {
  if (file.build != Build()) {
    fault = "recorded by build " + LogSafe(file.build, 64) + ", this is build " + Build();
    return false;
  }
  const CustomStage::Infor* own = CustomStage::Current();
  if (file.ownStage != (own ? own->hash : std::string())) {
    fault = file.ownStage.empty() ? "it was played on a built-in stage, not an own one"
            : own ? "it was played on own stage " + file.ownStage + ", not on " + own->hash
                  : "it was played on own stage " + file.ownStage + ", which is not at hand";
    return false;
  }
  std::uint64_t hash = 0;
  if (!MapHash(file.stage, hash)) {
    fault = "the map of stage " + std::to_string(file.stage) + " cannot be read";
    return false;
  }
  if (hash != file.mapHash) {
    fault = "it was played on another map than this build's stage " + std::to_string(file.stage);
    return false;
  }
  return true;
}

void BattleSession::UseAutopilot(std::uint32_t seed, float delay, bool idle) {
  autopilot_.emplace(seed, delay, idle);
  autopilotDrives_ = false;
  engine_.input.LockTo(std::nullopt);
}

void BattleSession::StopAutopilot() {
  autopilot_.reset();
  engine_.input.ReleaseAll(InputSource::Script);
  engine_.input.LockTo(std::nullopt);
  fed_ = {};
}

void BattleSession::Replay(ReplayFile file) {
  replay_ = std::move(file);
  replayCursor_ = 0;
  // Not Finished() on the last battle's count before this one has begun.
  frame_ = 0;
  sawRunning_ = false;
  fed_ = {};
  pauseOwner_ = PauseOwner::Nobody;
  heldInputs_.reset();
  replayLock_ = InputLock::Everything;
  engine_.input.LockTo(InputSource::Script);
}

void BattleSession::StopReplay() {
  replay_.reset();
  replayCursor_ = 0;
  pauseOwner_ = PauseOwner::Nobody;
  heldInputs_.reset();
  Interstitials::Hold(false);
  engine_.input.ReleaseAll(InputSource::Script);
  engine_.input.LockTo(std::nullopt);
  fed_ = {};
}

void BattleSession::BeginBattle(std::uint32_t seed) {
  const GameController* gc = GameController::Instance.Get();
  battle_ = gc ? gc->Battle() : -1;
  running_ = true;
  sawRunning_ = false;
  recordingLive_ = true;
  decided_.reset();
  frame_ = 0;
  if (replay_) {
    // A replay begun again (RESTART on the pause popup) plays from its first frame, as it
    // began the first time: nothing held, every key its own.
    replayCursor_ = 0;
    pauseOwner_ = PauseOwner::Nobody;
    heldInputs_.reset();
    fed_ = {};
    engine_.input.ReleaseAll(InputSource::Script);
    replayLock_ = InputLock::Everything;
    engine_.input.LockTo(InputSource::Script);
  }
  startTime_ = engine_.clock.Time();
  // The last battle's room is kept: a battle that records into it allocates nothing per frame.
  std::vector<ReplayChange> room = std::move(recording_.changes);
  room.clear();
  recording_ = ReplayFile{};
  recording_.changes = std::move(room);
  recording_.changes.reserve(ReplayFile::kReservedChanges);
  recording_.build = Build();
  recording_.seed = seed;
  recording_.stage = GameData::State();
  recording_.frameTime = replay_ ? replay_->frameTime : 1.0f / 60;
  if (!MapHash(recording_.stage, recording_.mapHash)) recording_.mapHash = 0;
  recording_.difficulty = Difficulty::Current();
  const CustomStage::Infor* own = CustomStage::Current();
  recording_.ownStage = own ? own->hash : std::string();
  recording_.stageCode = own ? own->code : std::string();
  GameController* controller = GameController::Instance.Get();
  if (controller && replay_) controller->CarryOver(replay_->lives, replay_->level, replay_->gun);
  if (const Player* tank = controller ? controller->Player1 : nullptr) {
    recording_.lives = tank->Life;
    recording_.level = tank->Level;
    recording_.gun = tank->HasGun;
  }
  pausedAtEnd_ = PausePopupShown();
  revivesSeen_ = controller ? controller->Revives() : 0;
}

float BattleSession::NextFrameTime(float measured) const {
  if (!replay_) return measured;
  std::size_t cursor = replayCursor_;
  return replay_->At(frame_, cursor).frameTime;
}

bool BattleSession::Finished() const {
  if (replay_ && frame_ >= replay_->frames) return true;
  return BattleDecided();
}

bool BattleSession::OfferIsLost() const {
  // A person's revive is in the recording: the replay plays on through the offer to it.
  if (replay_) return frame_ >= replay_->frames;
  return unattended_ || AutopilotOn();
}

bool BattleSession::BattleDecided() const {
  return sawRunning_ && BattleSummary::OutcomeNow(OfferIsLost()) != "running";
}

BattleSummary BattleSession::Summary() const {
  return BattleSummary::Of(startTime_, OfferIsLost());
}

bool BattleSession::PersonPaused() const {
  return PausePopupShown() && !(replay_ && pauseOwner_ == PauseOwner::Replay);
}

bool BattleSession::PersonMayPause() const {
  const GameController* gc = GameController::Instance.Get();
  // A battle decided, or a last life going, takes no pause (ButtonPauseClick refuses it).
  if (!gc || !gc->IngameObjects || !gc->IngameObjects->IsActive() || gc->GameState == 1 ||
      gc->GameState == 2 || GameController::IsGameover)
    return false;
  const UiManager* ui = UiManager::Instance.Get();
  if ((ui && ui->PopupPage && ui->PopupPage->Shown()) || HouseAdPresenter::TakesInput())
    return false;
  if (replay_) return replayLock_ == InputLock::AllButBack && !heldInputs_;
  return true;
}

bool BattleSession::PausePopupShown() {
  const UiManager* ui = UiManager::Instance.Get();
  const PopupPage* popups = ui ? ui->PopupPage : nullptr;
  return popups && popups->PausePopup && popups->PausePopup->IsActiveInTree();
}

void BattleSession::OnPhase(FramePhase phase) {
  switch (phase) {
    case FramePhase::Input:
      Feed();
      break;
    case FramePhase::Physics:
      Capture();
      break;
    case FramePhase::EndOfFrame: {
      // A pause popup that came up in a replay's frame is the replay's when the replay pressed
      // back in it (its own recorded pause opens at the frame's start, in Feed).
      const bool paused = PausePopupShown();
      if (!paused) {
        pauseOwner_ = PauseOwner::Nobody;
      } else if (replay_ && pauseOwner_ == PauseOwner::Nobody) {
        pauseOwner_ = fed_.back ? PauseOwner::Replay : PauseOwner::Person;
      }
      pausedAtEnd_ = paused;
      // The frame that decided the battle is the recording's last: its line is the one a
      // replay of the recording ends on.
      if (recordingLive_ && !decided_ && sawRunning_ && BattleDecided()) decided_ = Summary();
      break;
    }
    default:
      break;
  }
}

void BattleSession::OnRequestedStart() {
  // Seeded before its map draws its bricks: a replay seeds it alike before its own start.
  const auto seed =
      replay_ ? replay_->seed : static_cast<std::uint32_t>(engine_.random.Range(0, 0x7FFFFFFF));
  engine_.random.Seed(seed);
  requestedSeed_ = seed;
}

void BattleSession::Feed() {
  const GameController* gc = GameController::Instance.Get();
  const bool running = gc && gc->IngameObjects && gc->IngameObjects->IsActive();
  if (running && (!running_ || gc->Battle() != battle_)) {
    if (requestedSeed_) {
      BeginBattle(*requestedSeed_);
    } else if (!replay_) {
      // Started by code that did not say so: a seed of its own, so it can be played again.
      const auto seed = static_cast<std::uint32_t>(engine_.random.Range(0, 0x7FFFFFFF));
      engine_.random.Seed(seed);
      BeginBattle(seed);
    }
  }
  requestedSeed_.reset();
  // Left with the person's pause popup (STAGES): the playback is over, the pages are theirs.
  if (replay_ && running_ && !running) {
    LogInfo("replay", "left before its end");
    StopReplay();
  }
  running_ = running;
  if (replay_) {
    FeedReplay(gc, running);
  } else if (autopilot_) {
    // The tank is the computer player's while the battle runs; the pause, a popup, an ad and
    // the pages are the person's, keys and all.
    const UiManager* ui = UiManager::Instance.Get();
    const bool drives = running && !(ui && ui->PopupPage && ui->PopupPage->Shown()) &&
                        !HouseAdPresenter::TakesInput();
    if (drives != autopilotDrives_) {
      autopilotDrives_ = drives;
      engine_.input.LockTo(drives ? std::optional(InputSource::Script) : std::nullopt,
                           InputLock::Driving);
    }
    const ReplayInputs in = autopilot_->Decide(engine_.clock.UnscaledDeltaTime());
    Autopilot::Feed(engine_.input, in, fed_);
    fed_ = in;
  }
}

void BattleSession::FeedReplay(const GameController* gc, bool running) {
  const bool paused = PausePopupShown();
  // Opened between two frames (the window left, say): a replay acts only in its own frames.
  if (paused && pauseOwner_ == PauseOwner::Nobody) pauseOwner_ = PauseOwner::Person;
  if (paused && pauseOwner_ == PauseOwner::Person) {
    // The person's popup takes every key; the replay's frame waits, its inputs put aside.
    if (!heldInputs_) {
      heldInputs_ = engine_.input.Save();
      engine_.input.ReleaseAll(InputSource::Script);
      engine_.input.LockTo(std::nullopt);
    }
    return;
  }
  if (heldInputs_) {
    engine_.input.Restore(*heldInputs_);
    heldInputs_.reset();
  }
  // In battle the person's back key pauses; over the replay's own popups and ads it has them.
  const UiManager* ui = UiManager::Instance.Get();
  const bool overlaid =
      (ui && ui->PopupPage && ui->PopupPage->Shown()) || HouseAdPresenter::TakesInput();
  const InputLock lock = running && !overlaid ? InputLock::AllButBack : InputLock::Everything;
  if (lock != replayLock_) {
    replayLock_ = lock;
    engine_.input.LockTo(InputSource::Script, lock);
  }
  if (frame_ >= replay_->frames) {
    Interstitials::Hold(true);
    Autopilot::Feed(engine_.input, {}, fed_);
    fed_ = {};
    // Lost on the revive offer: its NO came between two frames, after the recording's last.
    // Pressed here too, so the watcher sees the offer answered and the loss follow.
    PopupPage* popups = ui ? ui->PopupPage : nullptr;
    if (decided_ && decided_->outcome == "lost" && popups && popups->Shown() &&
        popups->Shown() == popups->VideoAdsPopup)
      popups->OnButtonCancelClick();
    return;
  }
  const ReplayInputs& in = replay_->At(frame_, replayCursor_);
  // The card comes only where the recording may have had one: on its own pause.
  Interstitials::Hold(!in.back && in.pause != ReplayInputs::kPauseOpened);
  Autopilot::Feed(engine_.input, in, fed_);
  // At the start of the frame, where the revive asked for by the reward came in the battle.
  if (in.revive && !fed_.revive && gc) const_cast<GameController*>(gc)->ReviveNow();
  fed_ = in;
  if (in.pause != ReplayInputs::kNoPauseChange && gc) {
    PopupPage* popups = ui ? ui->PopupPage : nullptr;
    if (in.pause == ReplayInputs::kPauseOpened) {
      pauseOwner_ = PauseOwner::Replay;
      const_cast<GameController*>(gc)->ButtonPauseClick(nullptr);
    } else if (popups) {
      popups->OnButtonResumeClick();
    }
  }
}

void BattleSession::KeepRecord() const {
  const GameController* gc = GameController::Instance.Get();
  if (!gc) return;
  const BattleSummary summary = decided_.value_or(Summary());
  BattleRecord record;
  record.score = summary.score;
  record.stage = recording_.stage;
  record.date = RecordBook::Today();
  record.difficulty = recording_.difficulty;
  record.won = summary.outcome == "won";
  const int place =
      RecordBook::Add(record, gc->Scores, summary.gifts, summary.time, recording_.Write());
  if (place >= 0) LogInfo("records", "the battle ranks " + std::to_string(place + 1) + " of 10");
}

void BattleSession::Capture() {
  if (!recordingLive_ || heldInputs_) return;
  if (GameController* gc = GameController::Instance.Get(); gc && gc->GameState == 0) {
    sawRunning_ = true;
  }
  if (BattleDecided()) {
    // Decided between two frames (a click on the revive offer's NO): the end of the frame
    // before did not see it, the recording ends before this one, and its time has not run.
    if (!decided_) {
      decided_ = Summary();
      decided_->time -= engine_.clock.DeltaTime();
    }
    recordingLive_ = false;
    // Only a person's battle counts: a replay, the computer player and the demo never do.
    if (!replay_ && !autopilot_ && !engine_.prefs.WritesSuspended()) KeepRecord();
    return;
  }
  const Input& input = engine_.input;
  ReplayInputs in;
  in.horizontal = input.GetAxis(Input::kHorizontal);
  in.vertical = input.GetAxis(Input::kVertical);
  const ReplayInputs& last =
      recording_.changes.empty() ? ReplayInputs{} : recording_.changes.back().inputs;
  const bool wasHeld = last.fire == ReplayInputs::kHeld || last.fire == ReplayInputs::kPressedAgain;
  if (input.GetButtonDown(Input::kFire)) {
    in.fire = input.GetButtonUp(Input::kFire) ? ReplayInputs::kTapped
              : wasHeld                       ? ReplayInputs::kPressedAgain
                                              : ReplayInputs::kHeld;
  } else {
    in.fire = input.GetButton(Input::kFire) ? ReplayInputs::kHeld : ReplayInputs::kReleased;
  }
  in.back = input.BackKeyDown();
  in.submit = input.GetButtonDown(Input::kSubmit);
  const bool paused = PausePopupShown();
  if (paused != pausedAtEnd_)
    in.pause = paused ? ReplayInputs::kPauseOpened : ReplayInputs::kPauseClosed;
  // A replay records what it played: a person's back key that paused it stays out.
  if (replay_) {
    in.back = fed_.back;
    in.submit = fed_.submit;
    in.pause = fed_.pause;
  }
  in.frameTime = engine_.clock.UnscaledDeltaTime();
  if (GameController* gc = GameController::Instance.Get()) {
    in.revive = gc->Revives() != revivesSeen_;
    revivesSeen_ = gc->Revives();
  }
  recording_.Append(frame_, in);
  ++frame_;
  recording_.frames = frame_;
}

}  // namespace bf
