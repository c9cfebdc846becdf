#pragma once
// One run's battles as replays: records what the game read from the named inputs, plays a
// recording back, or lets the computer player drive, and says how the battle stands.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/frame_order.h"
#include "platform/input/input.h"
#include "replay/autopilot.h"
#include "replay/battle_summary.h"
#include "replay/replay_file.h"

namespace bf {

class Engine;
class GameController;

/// Lives as long as the engine's frames it watches (it installs the engine's phase observer
/// and removes it when destroyed). Every battle of the scene is recorded; the recording of
/// the battle now running, or of the last one, is Recording(). A person's battle that ends is
/// counted in the records (RecordBook), its replay kept when it ranks among the ten best.
class BattleSession {
 public:
  explicit BattleSession(Engine& engine);
  ~BattleSession();
  BattleSession(const BattleSession&) = delete;
  BattleSession& operator=(const BattleSession&) = delete;

  /// The game's version with a hash of what decides a battle (rosters, enemy kinds).
  static std::string Build();
  /// A hash of stage `stage`'s map (of the own stage's while one is played); false when it
  /// cannot be read.
  static bool MapHash(int stage, std::uint64_t& out);
  /// Whether `file` can be played by this build on these maps (an own stage's replay only
  /// while that very stage is played); false with one line in `fault`.
  static bool Fits(const ReplayFile& file, std::string& fault);

  /// The computer player drives the player's tank, `delay` seconds late (or, `idle`, leaves
  /// it standing); while the battle runs only it feeds the drive and fire, and a person's keys
  /// keep the back key, Enter and, over a popup or an ad, everything.
  void UseAutopilot(std::uint32_t seed, float delay = 0, bool idle = false);
  /// The computer player lets go: the inputs it held are released and every source feeds again.
  void StopAutopilot();
  bool AutopilotOn() const { return autopilot_.has_value(); }
  /// Plays `file` back (checked with Fits); only it feeds the inputs, but for a person's back
  /// key while the battle runs: that pauses the replay, the pause popup is the person's, and
  /// RESUME goes on from the very frame (RESTART plays the replay again from its start). Seed
  /// the game's generator with file.seed and start its stage, then call BeginBattle.
  void Replay(ReplayFile file);
  /// Ends a playback: the inputs it held are released and every source feeds again.
  void StopReplay();
  /// The scene's battle began before the next frame, with the game's generator seeded `seed`.
  void BeginBattle(std::uint32_t seed);

  /// The length of the next frame: the recorded one in a replay, else `measured`.
  float NextFrameTime(float measured) const;
  /// A replay played to its last frame, or the battle won or lost.
  bool Finished() const;
  bool Replaying() const { return replay_.has_value(); }
  /// The pause popup is up and a person's: the replay or the computer player waits on it, and
  /// every key is the person's.
  bool PersonPaused() const;
  /// A person's back key would pause the battle now: it runs with no popup over it, and a
  /// replay or the computer player lets the back key through.
  bool PersonMayPause() const;
  /// Nobody answers the popups (a headless run, a replay, the computer player): the revive
  /// offer ends the battle as lost instead of waiting for ever on a frozen clock.
  void SetUnattended(bool unattended) { unattended_ = unattended; }
  BattleSummary Summary() const;
  /// How the battle stood at the end of the frame that decided it (the recording's last), once
  /// it is decided; the line a replay of Recording() ends on.
  const std::optional<BattleSummary>& DecidedSummary() const { return decided_; }
  const ReplayFile& Recording() const { return recording_; }

 private:
  void OnPhase(FramePhase phase);
  // A battle asked for by the pages (or a watched replay) is about to be built: its seed.
  void OnRequestedStart();
  void Feed();
  // The replay's frame, unless a person holds the battle paused.
  void FeedReplay(const GameController* gc, bool running);
  void Capture();
  bool BattleDecided() const;
  // Whether the revive offer ends the battle as lost: nobody answers it (a headless run, the
  // computer player), or a replay has played its last frame on it.
  bool OfferIsLost() const;
  // A person's battle ended: into the records, with its replay when it ranks.
  void KeepRecord() const;
  static bool PausePopupShown();

  Engine& engine_;
  std::optional<Autopilot> autopilot_;
  std::optional<ReplayFile> replay_;
  std::size_t replayCursor_ = 0;
  ReplayInputs fed_;
  ReplayFile recording_;
  bool recordingLive_ = false;
  bool sawRunning_ = false;
  bool running_ = false;
  int battle_ = -1;
  long frame_ = 0;  // frames of this battle begun
  double startTime_ = 0;
  bool pausedAtEnd_ = false;
  bool unattended_ = false;
  // The computer player holds the tank's drive and fire now (a person holds the rest).
  bool autopilotDrives_ = false;
  // Who opened the pause popup that is up: nobody (none is up), the replay, or a person.
  enum class PauseOwner { Nobody, Replay, Person };
  PauseOwner pauseOwner_ = PauseOwner::Nobody;
  // What a replay's lock holds now; nullopt while a person's popup has every key.
  std::optional<InputLock> replayLock_ = InputLock::Everything;
  // The inputs as the replay left them when a person paused it, back before it goes on.
  std::optional<Input::State> heldInputs_;
  std::optional<BattleSummary> decided_;
  std::optional<std::uint32_t> requestedSeed_;
  int revivesSeen_ = 0;
};

}  // namespace bf
