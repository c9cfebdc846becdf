/*
 * Turns each message into one escaped line and sends it to stderr, to a size-capped file and to an
 * optional sink. All settings and the warning count sit in one shared state behind a mutex, which
 * is not recursive. Anything that may log again, such as the sink or a warning about a lost file,
 * therefore runs only after the lock is released.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/core/kept_file.h"

namespace bf {
namespace {

struct LogState {
  std::mutex mutex;
  // Empty means no file is written. A failed append clears it, which ends file logging until
  // SetLogFile is called again.
  std::string file;
  std::string rotated;
  bool toStderr = true;
  LogSink sink;
  int warnings = 0;
};

LogState& State() {
  // Built on first use, so logging works even from the constructors of other static objects.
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

// Length of the UTF-8 sequence at `at`, or 0 when it is not one (or is a control character).
std::size_t PrintableRun(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c >= 0x20 && c < 0x7f) return 1;
  // The lead byte gives the length: 0xC3 0xA9 is a run of 2. Bytes 0x80 to 0xC1 can't start a
  // sequence and, like the remaining control bytes, give 0.
  std::size_t n = c >= 0xc2 && c <= 0xdf   ? 2
                  : c >= 0xe0 && c <= 0xef ? 3
                  : c >= 0xf0 && c <= 0xf4 ? 4
                                           : 0;
  // Also rejects a sequence cut off by the end of the text, which keeps the reads below in bounds.
  if (n == 0 || at + n > text.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 0;
  }
  // C1 controls (U+0080..U+009F) move terminals as much as C0 ones do.
  if (c == 0xc2 && static_cast<unsigned char>(text[at + 1]) < 0xa0) return 0;
  return n;
}

// True only for text that LogSafe would return unchanged, so Log can skip the copy.
bool IsSafe(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes) return false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = PrintableRun(text, at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

std::string FormatLine(LogLevel level, std::string_view tag, std::string_view message) {
  std::string line = "[";
  line += LevelName(level);
  line += "] ";
  line += tag;
  line += ": ";
  line += message;
  line += '\n';
  return line;
}

std::string RotatedName(const std::string& path) {
  std::filesystem::path p(path);
  // "data/game.log" becomes "data/game.1.log", in the same folder.
  return (p.parent_path() / (p.stem().string() + ".1" + p.extension().string())).string();
}

}  // namespace

std::string LogSafe(std::string_view text, std::size_t maxBytes) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  std::size_t at = 0;
  // The cap is tested on the output before each step, and a step adds up to 4 bytes, so the text
  // can pass it by 3 before the closing note is added.
  while (at < text.size() && out.size() < maxBytes) {
    const std::size_t n = PrintableRun(text, at);
    if (n > 0) {
      out.append(text.substr(at, n));
      at += n;
      continue;
    }
    // Escapes a single byte and then tries again at the next one: a newline becomes \x0a, and a
    // broken sequence doesn't swallow the valid text after it.
    const auto c = static_cast<unsigned char>(text[at++]);
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  // Counts input bytes left over, not their escaped length.
  if (at < text.size()) out += "... (" + std::to_string(text.size() - at) + " bytes more)";
  return out;
}

void Log(LogLevel level, std::string_view tag, std::string_view message) {
  // Our own lines pass untouched; only outside text costs a copy.
  std::string safeTag;
  // Declared out here because `tag` and `message` may be views into these strings until the sink
  // has run.
  std::string safeMessage;
  if (!IsSafe(tag, 64)) tag = safeTag = LogSafe(tag, 64);
  if (!IsSafe(message, kMaxLogTextBytes)) message = safeMessage = LogSafe(message);
  LogState& s = State();
  LogSink sink;
  std::string lost;
  {
    // Service threads may log too; lines must not interleave.
    std::lock_guard lock(s.mutex);
    if (level != LogLevel::Info) ++s.warnings;
    const std::string line = FormatLine(level, tag, message);
    if (s.toStderr) std::fputs(line.c_str(), stderr);
    if (!s.file.empty()) {
      std::string error;
      if (!KeptFile::Append(s.file, line, kMaxLogFileBytes, s.rotated, &error)) {
        lost = s.file + ": " + error;
        // Cleared before the warning below calls Log again, so that nested call skips the file and
        // the recursion ends there.
        s.file.clear();
      }
    }
    // Copied under the lock and called outside it, so a sink may log or replace itself without
    // deadlock.
    sink = s.sink;
  }
  if (sink) sink(level, tag, message);
  if (!lost.empty()) LogWarning("log", lost + "; the log goes on to stderr only this run");
}

void SetLogFile(const std::string& path) {
  LogState& s = State();
  std::string error;
  {
    std::lock_guard lock(s.mutex);
    s.file = path;
    s.rotated = path.empty() ? std::string() : RotatedName(path);
    // Appending nothing creates the file or shows at once that the path can't be used, before any
    // line depends on it.
    if (path.empty() || KeptFile::Append(path, "", kMaxLogFileBytes, s.rotated, &error)) return;
    s.file.clear();
  }
  LogWarning("log", path + ": " + error + "; the log goes on to stderr only this run");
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
