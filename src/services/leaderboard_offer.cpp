/*
 * Takes a battle through two requests in turn, sending it and then reading its stage's board. Send
 * starts the first; Line, called repeatedly, sees that the client is no longer busy, moves step_
 * on and rewrites line_. The sequence therefore stands still when nobody calls Line. The
 * process-wide offer lives in a static slot that a static reset empties.
 */
#include "services/leaderboard_offer.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/core/static_resets.h"

namespace bf {
namespace {

constexpr std::size_t kShownEntries = 3;

std::unique_ptr<LeaderboardOffer>& Slot() {
  static std::unique_ptr<LeaderboardOffer> offer;
  return offer;
}

// A new engine starts without an offer, as a fresh program would.
const bool kStaticsReset = StaticResets::Add([] { Slot().reset(); });

// The pixel font draws capitals.
std::string Upper(std::string text) {
  // The unsigned char parameter matters, as std::toupper is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

LeaderboardOffer::LeaderboardOffer(const std::string& url, std::string name, BattleSource source)
    : url_(url), client_(url), name_(std::move(name)), source_(std::move(source)) {}

LeaderboardOffer* LeaderboardOffer::Current() {
  return Slot().get();
}

void LeaderboardOffer::Install(std::unique_ptr<LeaderboardOffer> offer) {
  Slot() = std::move(offer);
}

std::optional<LeaderboardOffer::Battle> LeaderboardOffer::Offered() const {
  if (name_.empty() || !client_.Valid() || !source_) return std::nullopt;
  return source_();
}

// Ignored while a battle is on its way, but allowed again after Done. The state changes only if
// the client took the request.
void LeaderboardOffer::Send(const Battle& battle) {
  if (step_ == Step::Sending || step_ == Step::Reading) return;
  if (!client_.Submit(name_, battle.resultLine, battle.replay)) return;
  stage_ = battle.stage;
  step_ = Step::Sending;
  line_ = "SENDING...";
}

std::string LeaderboardOffer::Line() {
  if (client_.Busy()) return line_;
  if (step_ == Step::Sending) {
    const std::string note = client_.Note();
    LogInfo("leaderboard", note);
    // Success is recognised by the client's wording, so this phrase and the one in
    // SubmitAndDescribe must change together.
    if (note.find("was sent") == std::string::npos) {
      step_ = Step::Done;
      line_ = "NOT SENT: SEE THE LOG";
    } else if (client_.Fetch(stage_)) {
      step_ = Step::Reading;
      line_ = "SENT; CHECKING...";
    }
  } else if (step_ == Step::Reading) {
    step_ = Step::Done;
    const std::vector<LeaderboardEntry> board = client_.Board();
    line_ = "SENT: LISTED ONCE ITS REPLAY IS CHECKED";
    if (!board.empty()) {
      // Two entries give "BEST: 1. ANN 5000 2. BOB 4200"; with no entries the line set above
      // stays.
      line_ = "BEST:";
      for (std::size_t i = 0; i < std::min(kShownEntries, board.size()); ++i) {
        // Appended piece by piece: GCC 12 warns falsely on a literal plus a temporary string.
        line_.append(1, ' ').append(std::to_string(i + 1)).append(". ");
        line_.append(Upper(board[i].name)).append(1, ' ').append(std::to_string(board[i].score));
      }
    }
  }
  return line_;
}

}  // namespace bf
