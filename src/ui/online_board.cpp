/*
 * Fills a fixed set of labels with the result of one leaderboard read. Activation drops the old
 * client and starts a new read; each update then polls the client until it is no longer busy,
 * writes the outcome and sets shown_, so the labels are filled once per activation. Without an
 * offer there is no client, and the update returns at once.
 */
#include "ui/online_board.h"

#include <cctype>
#include <string>

#include "platform/ui/ui_text.h"
#include "services/leaderboard_offer.h"

namespace bf {

void OnlineBoard::Show(const std::vector<std::string>& lines) {
  // Labels past the end of the given lines are blanked, so a one-line message leaves no older rows
  // below it.
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    if (Lines[i]) Lines[i]->text = i < lines.size() ? lines[i] : std::string();
  }
}

void OnlineBoard::OnActivate() {
  const LeaderboardOffer* offer = LeaderboardOffer::Current();
  shown_ = false;
  client_.reset();
  if (!offer) {
    Show({"ONLINE: NO LEADERBOARD ADDRESS GIVEN"});
    return;
  }
  client_ = std::make_unique<LeaderboardClient>(offer->Url());
  Show({client_->Fetch(0) ? "ONLINE: READING..." : "ONLINE: THE ADDRESS IS REFUSED"});
}

void OnlineBoard::OnUpdate() {
  if (!client_ || shown_ || client_->Busy()) return;
  shown_ = true;
  if (!client_->Note().empty()) {
    Show({"ONLINE: THE SERVER CANNOT BE REACHED"});
    return;
  }
  std::vector<std::string> lines = {"ONLINE BEST, ALL STAGES"};
  const std::vector<LeaderboardEntry> board = client_->Board();
  // The heading already counts in lines.size(), so 11 labels leave room for 10 names.
  for (std::size_t i = 0; i < board.size() && lines.size() < Lines.size(); ++i) {
    std::string name = board[i].name;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string line = std::to_string(i + 1);
    line.append(". ").append(name).append(1, ' ').append(std::to_string(board[i].score));
    lines.push_back(std::move(line));
  }
  if (board.empty()) lines.push_back("NO VERIFIED SCORE YET");
  Show(lines);
}

}  // namespace bf
