#pragma once
// The one way to open a file the game keeps in its data folder: preferences, the log, the
// events and their outbox, replays, screenshots, own stages, and whatever comes next.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bf {

/// Every call takes regular files only, never goes through a symbolic link (one at the path is
/// refused, not followed and not replaced), never blocks on a FIFO or a device, and reads with
/// a cap. A failure returns false or nullopt with a short reason in `error` for the caller's
/// one log line; nothing is thrown and nothing is left half written.
class KeptFile {
 public:
  /// What stands at a path, without following a link there.
  enum class Kind { Missing, Regular, Other };
  static Kind Check(const std::string& path);

  /// The whole file, refused when it is larger than `maxBytes`.
  static std::optional<std::string> Read(const std::string& path, std::size_t maxBytes,
                                         std::string* error);

  /// Writes `contents` durably and atomically: a temporary ".<name>.tmp<pid>" beside it,
  /// written whole, fdatasync, renamed over the old file, the folder synced. A crash leaves the
  /// old file or the new one; a failure leaves the old one as it was.
  static bool Replace(const std::string& path, std::string_view contents, std::string* error);
  /// Whether Replace could write `path` now (its folder takes a new file, nothing but a regular
  /// file stands there), leaving nothing behind: a run checks before an hour's work is lost.
  static bool CanReplace(const std::string& path, std::string* error);

  /// Appends `text`, creating the file. When the file would grow past `maxBytes` it first moves
  /// to `rotated` (replacing the older one there), so the two together stay near twice the cap.
  static bool Append(const std::string& path, std::string_view text, std::size_t maxBytes,
                     const std::string& rotated, std::string* error);

  /// `stem + extension` when nothing stands there, else the first free `stem-N + extension`
  /// from 2 up: a second file of the same second does not overwrite the first.
  static std::string FreeName(const std::string& stem, const std::string& extension);

  /// Called after each write that Replace made durable (the browser copies the data folder to
  /// its storage then).
  static inline void (*afterFileWritten)() = nullptr;
};

}  // namespace bf
