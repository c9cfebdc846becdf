#pragma once
// Captures the engine log for the life of the object (and keeps stderr quiet).

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace bf::test {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& Lines() const { return lines_; }
  /// True when some line contains `text`.
  bool Contains(const std::string& text) const;
  int WarningCount() const { return warnings_; }

 private:
  std::vector<std::string> lines_;
  int warnings_ = 0;
  LogSink previous_;
};

}  // namespace bf::test
