#pragma once
// The name a player puts on the leaderboard: checked the same way by the game and the server.

#include <optional>
#include <string>
#include <string_view>

namespace bf {

class PlayerName {
 public:
  static constexpr std::size_t kMaxLength = 16;

  /// The name with outer spaces trimmed when it is 1 to kMaxLength characters of letters,
  /// digits, space, '-', '_' and '.' (ASCII, so every font the game has can draw it); else
  /// nullopt and one line in `fault`.
  static std::optional<std::string> Check(std::string_view name, std::string* fault = nullptr);
};

}  // namespace bf
