#pragma once
// Watching a kept replay from the records page: the battle plays back in the window behind a
// "REPLAY" sign, to its end as the battle showed it (the score board and the popup of a won or
// lost battle), then the records page comes back. The person may pause it and leave from the
// pause popup, or go back sooner with any key.

#include <optional>
#include <string>

#include "platform/core/handle.h"
#include "replay/end_of_shown_battle.h"

namespace bf {

class BattleSession;
class Engine;
class Object;

/// Lives beside the window's frame loop, with the session that plays the replay back. Like
/// the demo, nothing it plays reaches the disk: the preferences are suspended for its length.
class ReplayWatch {
 public:
  /// Seconds the popup of the battle's end stays on screen before the page comes back (the
  /// last frame, for a replay that stops before its battle is decided).
  static constexpr float kLinger = 4;
  /// Seconds from the last frame after which the page comes back whatever shows.
  static constexpr float kLongestEnd = 20;

  ReplayWatch(Engine& engine, BattleSession& session);
  ~ReplayWatch();
  ReplayWatch(const ReplayWatch&) = delete;
  ReplayWatch& operator=(const ReplayWatch&) = delete;

  /// Plays the replay file at `path`; false (logged) when it cannot be read or played here.
  bool Start(const std::string& path);
  /// Watches the replay the command line started in the window alike; it ends on the level
  /// page, as that run has no records page behind it.
  void Adopt();
  /// Whether the file at `path` is a replay this build plays (quietly: no log line).
  static bool CanPlay(const std::string& path);
  /// After each frame: ends the watch once the replay has played and its end lingered.
  void AfterFrame();
  /// A key, a tap, a click: ends a watch (true: the input is spent on that), but for the back
  /// key, which pauses the battle, and the keys of the person's pause popup.
  bool OnUserInput(bool back);
  bool Running() const { return running_; }
  /// Back to the records page as it was.
  void Stop();

 private:
  Engine& engine_;
  BattleSession& session_;
  bool running_ = false;
  bool toRecords_ = true;
  // Whether the battle was decided by the replay's last frame, once it has played.
  std::optional<bool> decided_;
  EndOfShownBattle end_{kLinger, kLongestEnd};
  Handle<Object> label_;
};

}  // namespace bf
