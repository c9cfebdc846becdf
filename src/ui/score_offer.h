#pragma once
// The win popup's offer to send the battle to the leaderboard, and the line that follows it.

#include <optional>

#include "platform/core/component.h"
#include "services/leaderboard_offer.h"

namespace bf {

class UiText;

/// On the win popup. Shows its button only when a leaderboard address and a name are set and
/// the battle was a person's; after a press, the line tells how the sending went and then the
/// stage's best names.
class ScoreOffer : public Component {
 public:
  Object* SendButton = nullptr;
  UiText* SendCaption = nullptr;
  UiText* Line = nullptr;

  void OnActivate() override;
  void OnUpdate() override;
  void OnSendClick();

 private:
  std::optional<LeaderboardOffer::Battle> offered_;
  bool sent_ = false;
};

}  // namespace bf
