/*
 * Offers a finished battle for sending, once per activation. OnActivate takes the battle into
 * offered_ and clears sent_, a press sends that copy, and from then on each update copies the
 * offer's progress line to the label.
 */
#include "ui/score_offer.h"

#include <cctype>

#include "platform/core/object.h"
#include "platform/ui/ui_text.h"

namespace bf {

void ScoreOffer::OnActivate() {
  LeaderboardOffer* offer = LeaderboardOffer::Current();
  offered_ = offer ? offer->Offered() : std::nullopt;
  sent_ = false;
  if (SendButton) SendButton->SetActivated(offered_.has_value());
  // The offer is not null here: offered_ can hold a battle only if there was one.
  if (SendCaption && offered_) {
    std::string name = offer->Name();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SendCaption->text = "SEND SCORE AS " + name;
  }
  if (Line) Line->text.clear();
}

void ScoreOffer::OnUpdate() {
  LeaderboardOffer* offer = LeaderboardOffer::Current();
  if (!sent_ || !offer || !Line) return;
  std::string line = offer->Line();
  if (line != Line->text) Line->text = std::move(line);
}

void ScoreOffer::OnSendClick() {
  LeaderboardOffer* offer = LeaderboardOffer::Current();
  // A second press finds sent_ set and sends nothing.
  if (!offer || !offered_ || sent_) return;
  offer->Send(*offered_);
  sent_ = true;
  if (SendButton) SendButton->Deactivate();
}

}  // namespace bf
