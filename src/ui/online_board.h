#pragma once
// The records page's online leaderboard: every name's verified best, read from the server the
// player gave, when the page opens.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "services/leaderboard_client.h"

namespace bf {

class UiText;

class OnlineBoard : public Component {
 public:
  /// The heading line first, then one line per name.
  std::vector<UiText*> Lines;

  void OnActivate() override;
  void OnUpdate() override;
  /// Cuts a read in flight.
  void OnDeactivate() override { client_.reset(); }

 private:
  void Show(const std::vector<std::string>& lines);
  std::unique_ptr<LeaderboardClient> client_;
  bool shown_ = false;
};

}  // namespace bf
