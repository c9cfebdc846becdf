#pragma once
// The demo: after a while without input on the level page, the computer player plays a battle
// on a random stage behind a "DEMO" sign, quietly, until a person does anything or the battle
// has shown its end.

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/random.h"
#include "replay/end_of_shown_battle.h"

namespace bf {

class BattleSession;
class Engine;
class Object;

/// Lives beside the window's frame loop, with the session whose computer player it borrows.
/// Nothing a demo does reaches the disk: the preferences are suspended for its length (which
/// also keeps its sound off and its analytics unrecorded) and taken back as they were after.
class LevelPageDemo {
 public:
  static constexpr float kIdleSeconds = 30;
  /// Seconds the popup of the demo battle's end stays before the level page comes back.
  static constexpr float kEndLinger = 4;
  /// Seconds from the battle's end after which the page comes back whatever shows.
  static constexpr float kLongestEnd = 20;

  LevelPageDemo(Engine& engine, BattleSession& session, std::uint32_t seed);
  ~LevelPageDemo();
  LevelPageDemo(const LevelPageDemo&) = delete;
  LevelPageDemo& operator=(const LevelPageDemo&) = delete;

  /// After each frame: counts idle time on the level page, starts a demo when it is due,
  /// ends one whose battle is over once its end has shown.
  void AfterFrame();
  /// A key, a tap, a click or a pad button. True when it ended a demo: the input is spent
  /// on that and goes no further. The back key pauses the demo's battle instead, and the
  /// person's pause popup keeps its keys (its STAGES ends the demo).
  bool OnUserInput(bool back);
  bool Running() const { return running_; }
  /// Ends a running demo: back to the level page as it was.
  void Stop();

 private:
  void Start();
  bool OnLevelPage() const;

  Engine& engine_;
  BattleSession& session_;
  Random random_;
  float idle_ = 0;
  bool running_ = false;
  Handle<Object> label_;
  EndOfShownBattle end_{kEndLinger, kLongestEnd};
  // Where the person left the level page: its page of stages and the highlighted button.
  int page_ = 0;
  Handle<Object> focused_;
};

}  // namespace bf
