#pragma once
// A few static helpers of the services.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace bf {

class ApiHelper {
 public:
  /// Whether the game runs inside an editor: never in this build.
  static bool IsEditor() { return false; }
  static bool IsAndroid() { return true; }
  static bool IsIOS() { return false; }
  /// The empty text for no input; otherwise the input without carriage returns.
  static std::string CorrectString(const std::optional<std::string>& input);
  /// Shuffles in place (a draw of j in [0, i) for i from the end down to 1) and returns it.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
      const int j = GetRandom().Range(0, i);
      std::swap(list[j], list[i]);
    }
    return list;
  }
};

}  // namespace bf
