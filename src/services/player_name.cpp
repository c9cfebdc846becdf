/*
 * Trims a name, tests what is left, and returns a copy of it or the first reason for refusing it.
 */
#include "services/player_name.h"

namespace bf {

std::optional<std::string> PlayerName::Check(std::string_view name, std::string* fault) {
  const auto fail = [fault](std::string why) -> std::optional<std::string> {
    if (fault) *fault = std::move(why);
    return std::nullopt;
  };
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  // Tested after trimming, so a name of blanks counts as empty and outer spaces do not use up the
  // length.
  if (name.empty()) return fail("the name is empty");
  if (name.size() > kMaxLength) {
    return fail("the name is longer than " + std::to_string(kMaxLength) + " characters");
  }
  for (const char c : name) {
    // Plain ranges do not depend on the locale, as std::isalnum would.
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_' || c == '.';
    if (!allowed) return fail("the name may hold only letters, digits, space, '-', '_' and '.'");
  }
  return std::string(name);
}

}  // namespace bf
