#pragma once
// The offer after a won battle: where the score goes, under which name, and the battle that
// goes with it. Installed only when the player gave a leaderboard address.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/leaderboard_client.h"

namespace bf {

class LeaderboardOffer {
 public:
  struct Battle {
    int stage = 0;
    std::string resultLine;
    std::string replay;
  };
  /// The battle just won when it is a person's (no replay, demo or computer player); else none.
  using BattleSource = std::function<std::optional<Battle>()>;

  LeaderboardOffer(const std::string& url, std::string name, BattleSource source);

  /// The process-wide offer; null when no address was given.
  static LeaderboardOffer* Current();
  /// Replaces it (the old one's request in flight is cut); null removes it.
  static void Install(std::unique_ptr<LeaderboardOffer> offer);

  const std::string& Name() const { return name_; }
  const std::string& Url() const { return url_; }
  /// What the win popup may offer to send: a name is set and the battle is a person's.
  std::optional<Battle> Offered() const;
  /// Main thread: sends `battle`, then reads its stage's board back.
  void Send(const Battle& battle);
  /// Main thread, once a frame while the popup shows: the one line to show under its buttons.
  std::string Line();

 private:
  enum class Step { Idle, Sending, Reading, Done };
  std::string url_;
  LeaderboardClient client_;
  std::string name_;
  BattleSource source_;
  Step step_ = Step::Idle;
  int stage_ = 0;
  std::string line_;
};

}  // namespace bf
