#pragma once
// A recorded battle: what it started from (build, seed, stage, frame time, the map) and the
// named inputs of every frame, kept as the changes from one frame to the next.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/difficulty.h"

namespace bf {

/// What the game read from the named inputs on one frame, and the frame's length.
struct ReplayInputs {
  /// How "Fire1" stood on a frame.
  enum Fire : std::uint8_t {
    kReleased = 0,
    kHeld = 1,
    kTapped = 2,        ///< went down and up again between two frames
    kPressedAgain = 3,  ///< released and pressed again between two frames, held now
  };
  float horizontal = 0;
  float vertical = 0;
  std::uint8_t fire = kReleased;
  bool back = false;
  /// The pause popup opened or closed between two frames (a click, the window losing focus).
  enum Pause : std::uint8_t { kNoPauseChange = 0, kPauseOpened = 1, kPauseClosed = 2 };
  std::uint8_t pause = kNoPauseChange;
  float frameTime = 0;
  /// The revive offer was taken before this frame (the tank came back at its start).
  bool revive = false;
  /// "Submit" (Enter) went down: it presses the popup's focused button (RESUME), which the
  /// game reads in the middle of a frame.
  bool submit = false;

  bool operator==(const ReplayInputs&) const = default;
};

/// One frame whose inputs differ from the frame before.
struct ReplayChange {
  long frame = 0;  ///< 0 is the battle's first frame
  ReplayInputs inputs;
};

class ReplayFile {
 public:
  static constexpr int kVersion = 1;
  /// A replay is a few kilobytes a minute; anything near this is not one of ours.
  static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;
  /// Ten hours at 1/60 s, with room for shorter frames.
  static constexpr long kMaxFrames = 20'000'000;
  /// Changes a recording has room for from its start: ten minutes at 1/60 s with a change on
  /// every frame (the computer player's stick moves on most of them). A longer battle grows
  /// the list once each time it doubles: at ten minutes, twenty, forty.
  static constexpr std::size_t kReservedChanges = 10 * 60 * 60;

  std::string build;
  std::uint32_t seed = 0;
  int stage = 1;
  float frameTime = 1.0f / 60;
  /// The hash of the stage's map the battle was played on.
  std::uint64_t mapHash = 0;
  /// On a player's own stage: its content hash and its share code; empty on a built-in one.
  std::string ownStage;
  std::string stageCode;
  /// The tank as the battle began: a battle entered with NEXT keeps the last stage's lives,
  /// level and gun. Written only when they differ from a fresh start.
  int lives = 3;
  int level = 1;
  bool gun = false;
  /// The enemies' difficulty; a replay without the line was played at Normal.
  Difficulty::Level difficulty = Difficulty::Normal;
  std::vector<ReplayChange> changes;
  /// Frames in the battle; the replay ends after this many.
  long frames = 0;

  /// Adds frame `frame` (counted from 0, in order) when it differs from the last one kept.
  void Append(long frame, const ReplayInputs& inputs);
  /// The inputs on `frame`, walking `cursor` (an index into changes) forward; frames are
  /// asked for in order.
  const ReplayInputs& At(long frame, std::size_t& cursor) const;

  std::string Write() const;
  /// Reads a replay text. On a fault returns false with one line naming it in `fault`.
  static bool Parse(std::string_view text, ReplayFile& out, std::string& fault);
  /// Reads a file, refusing one too large before reading it. False with `fault` on any fault.
  static bool Load(const std::string& path, ReplayFile& out, std::string& fault);
  /// Writes the file whole under a temporary name first. False (logged) on a failed write.
  bool Save(const std::string& path) const;

 private:
  mutable ReplayInputs first_;
};

}  // namespace bf
