/*
 * Searches a step log by whole entries, so looking for "a.start" does not find "aa.start" or
 * "a.started".
 */
#include "support/recorder.h"

#include <algorithm>

namespace bf::test {

int Count(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

int IndexOf(const std::vector<std::string>& log, const std::string& entry) {
  auto it = std::find(log.begin(), log.end(), entry);
  return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

}  // namespace bf::test
