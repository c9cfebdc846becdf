/*
 * Strips carriage returns from a copy of a text and leaves its line feeds.
 */
#include "services/api_helper.h"

#include <algorithm>

namespace bf {

std::string ApiHelper::CorrectString(const std::optional<std::string>& input) {
  if (!input) return {};
  std::string out = *input;
  // remove only moves the kept characters forward; erase cuts off the leftover tail.
  out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
  return out;
}

}  // namespace bf
