#pragma once
// The engine log: one line per message, to stderr and, once a data folder is set, a log file.

#include <functional>
#include <string>
#include <string_view>

namespace bf {

enum class LogLevel { Info, Warning, Error };

/// Writes "[level] tag: message" as one line.
void Log(LogLevel level, std::string_view tag, std::string_view message);
inline void LogInfo(std::string_view tag, std::string_view message) {
  Log(LogLevel::Info, tag, message);
}
inline void LogWarning(std::string_view tag, std::string_view message) {
  Log(LogLevel::Warning, tag, message);
}
inline void LogError(std::string_view tag, std::string_view message) {
  Log(LogLevel::Error, tag, message);
}

/// Opens (appending) the log file at that path; an empty path closes it.
void SetLogFile(const std::string& path);
/// When false, nothing goes to stderr (the file and the sink still get every line).
void SetLogToStderr(bool enabled);

/// Receives every line as well; tests capture the log with it. Returns the previous sink.
using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
LogSink SetLogSink(LogSink sink);

/// Lines at Warning or above since the start (or the last reset); examples fail on them.
int LogWarningCount();
void ResetLogWarningCount();

}  // namespace bf
