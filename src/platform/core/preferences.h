#pragma once
// Preferences: integers and strings under string keys, kept in one JSON file.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

namespace bf {

/// Reads the file once at Open; every change marks it dirty and the engine saves at the end of
/// the frame. Saving writes a temporary file beside it and renames it over the old one, so a
/// crash leaves the old or the new file, never a torn one. A corrupt file is kept aside (as
/// "<file>.corrupt", then "<file>.corrupt-2" and up; the newest kKeptCorruptCopies stay) and the
/// defaults are used; a failed write leaves the old file as it was. Only a regular file is
/// read, and temporaries of saves cut short are removed at Open.
class Preferences {
 public:
  static constexpr int kKeptCorruptCopies = 5;

  /// Uses the file at `path`; an empty path keeps the values in memory only.
  void Open(std::string path);
  const std::string& Path() const { return path_; }

  int ReadInt(std::string_view key, int defaultValue = 0) const;
  /// ReadInt for a setting with a range: absent reads `defaultValue`; a stored text or a
  /// number outside min..max reads `defaultValue` too, with one warning per key (until the
  /// key is written). The stored value stays as it was, so nothing is lost unseen.
  int ReadIntIn(std::string_view key, int min, int max, int defaultValue) const;
  /// Logs the one warning ReadIntIn gives for a stored value the caller cannot use.
  void WarnUnusable(std::string_view key, std::string_view why) const;
  std::string ReadString(std::string_view key, std::string_view defaultValue = {}) const;
  void WriteInt(std::string_view key, int value);
  void WriteString(std::string_view key, std::string value);
  bool Contains(std::string_view key) const;
  void Clear();

  /// True while some change is not on disk.
  bool IsDirty() const { return dirty_; }
  /// Writes now if anything changed. Returns false (logged) when the write failed.
  bool Save();
  /// Saves if something changed since the last try: the engine calls it every frame, and a
  /// write that failed (a full disk) is tried again at the next change, not on every frame.
  void SaveChanges();
  /// From now on nothing reaches the file (a replay, the computer player, the demo).
  void SuspendWrites();
  /// Back to the values held at SuspendWrites: changes made in between are dropped.
  void ResumeWrites();
  bool WritesSuspended() const { return suspended_; }

  /// The whole contents as the JSON text that Save writes.
  std::string Serialize() const;

 private:
  using Value = std::variant<int, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  // Entries made ahead for keys written the first time (a battle's end stores its progress),
  // so such a write allocates nothing in its frame while they last.
  static constexpr std::size_t kSpareKeys = 32, kKeyRoom = 32;
  static Values MakeSpares();
  void Insert(std::string_view key, Value value);
  bool Parse(const std::string& text, std::string* error);
  std::string KeepCorruptCopy(std::error_code& ec) const;
  void RemoveStaleTemporaries() const;

  std::string path_;
  Values values_;
  Values spare_ = MakeSpares();
  bool dirty_ = false;
  bool tried_ = false;  // a save was tried since the last change
  bool suspended_ = false;
  std::string lastSaveError_;                       // the failure told last, so it is told once
  std::map<std::string, Value, std::less<>> kept_;  // the values at SuspendWrites
  bool keptDirty_ = false;
  mutable std::set<std::string, std::less<>> warned_;  // keys whose bad value was reported
};

}  // namespace bf
