#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace bf {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool toStderr = true;
  LogSink sink;
  int warnings = 0;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void Log(LogLevel level, std::string_view tag, std::string_view message) {
  LogState& s = State();
  LogSink sink;
  {
    // Service threads may log too; lines must not interleave.
    std::lock_guard lock(s.mutex);
    if (level != LogLevel::Info) ++s.warnings;
    const int tagLen = static_cast<int>(tag.size());
    const int msgLen = static_cast<int>(message.size());
    if (s.toStderr) {
      std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), tagLen, tag.data(), msgLen,
                   message.data());
    }
    if (s.file) {
      std::fprintf(s.file, "[%s] %.*s: %.*s\n", LevelName(level), tagLen, tag.data(), msgLen,
                   message.data());
      std::fflush(s.file);
    }
    sink = s.sink;
  }
  if (sink) sink(level, tag, message);
}

void SetLogFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void SetLogToStderr(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

LogSink SetLogSink(LogSink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::swap(s.sink, sink);
  return sink;
}

int LogWarningCount() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.warnings;
}

void ResetLogWarningCount() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.warnings = 0;
}

}  // namespace bf
