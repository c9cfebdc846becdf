#pragma once
// The engine log: one line per message, to stderr and, once a data folder is set, a log file.

#include <cstddef>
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

/// Appends every line to the log file at that path from now on, as a kept file: past
/// kMaxLogFileBytes it moves to "<name>.1<ext>" (replacing the older one). A path that cannot
/// be kept (a FIFO, a link, a read-only folder) logs one line and the log stays on stderr. An
/// empty path stops the file.
void SetLogFile(const std::string& path);
inline constexpr std::size_t kMaxLogFileBytes = std::size_t{1} << 20;

/// `text` fit for one log line: control characters and bytes that are not UTF-8 as \xNN, and
/// cut after `maxBytes` with the count of what was left out. Every line goes through it, so
/// outside text can neither forge a line nor flood one.
inline constexpr std::size_t kMaxLogTextBytes = 1024;
std::string LogSafe(std::string_view text, std::size_t maxBytes = kMaxLogTextBytes);
/// When false, nothing goes to stderr (the file and the sink still get every line).
void SetLogToStderr(bool enabled);

/// Receives every line as well; tests capture the log with it. Returns the previous sink.
using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
LogSink SetLogSink(LogSink sink);

/// Lines at Warning or above since the start (or the last reset); examples fail on them.
int LogWarningCount();
void ResetLogWarningCount();

}  // namespace bf
