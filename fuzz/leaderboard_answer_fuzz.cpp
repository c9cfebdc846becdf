// The leaderboard server's list as the game reads it.
// fuzz-seeds: fuzz/seeds/leaderboard_answer/*

#include <cstddef>
#include <cstdint>
#include <string>

#include "services/leaderboard_client.h"
#include "services/player_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<bf::LeaderboardEntry> board;
  std::string fault;
  const bool read = bf::LeaderboardClient::ParseBoard(
      std::string_view(reinterpret_cast<const char*>(data), size), board, fault);
  if (!read && fault.empty()) __builtin_trap();  // a refusal always says why
  for (const bf::LeaderboardEntry& e : board) {
    if (bf::PlayerName::Check(e.name) != e.name) __builtin_trap();  // only names a player can pick
  }
  return 0;
}
