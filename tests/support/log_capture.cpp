/*
 * Replaces the log sink with one that stores each message as "tag: message", until destruction.
 */
#include "support/log_capture.h"

namespace bf::test {

LogCapture::LogCapture() {
  SetLogToStderr(false);
  previous_ = SetLogSink([this](LogLevel level, std::string_view tag, std::string_view message) {
    if (level != LogLevel::Info) ++warnings_;
    lines_.push_back(std::string(tag) + ": " + std::string(message));
  });
}

LogCapture::~LogCapture() {
  // The installed sink captures this object, so it must be gone before the members are.
  SetLogSink(std::move(previous_));
  SetLogToStderr(true);
}

bool LogCapture::Contains(const std::string& text) const {
  for (const auto& line : lines_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace bf::test
