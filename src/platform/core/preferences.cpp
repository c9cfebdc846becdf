/*
 * Holds integer and string settings in a sorted map and mirrors them to a JSON file. Open clears
 * leftovers, then reads and parses the file; one that fails is moved aside, or the path is dropped
 * so that later saves touch nothing. Writes change only the map and set dirty_, and Save turns the
 * whole map into text and replaces the file. The flag tried_ keeps SaveChanges from repeating a
 * failed save until another change, and suspension puts a snapshot of the values aside until
 * writes resume.
 */
#include "platform/core/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/kept_file.h"
#include "platform/core/log.h"

namespace bf {
namespace {

constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr int kMaxDepth = 8;
constexpr std::size_t kMaxCopyDigits = 18;

}  // namespace

void Preferences::Open(std::string path) {
  path_ = std::move(path);
  values_.clear();
  warned_.clear();
  dirty_ = false;
  if (path_.empty()) return;
  RemoveStaleTemporaries();
  std::error_code ec;
  if (KeptFile::Check(path_) == KeptFile::Kind::Missing) return;  // first run: defaults
  std::string error;
  auto text = KeptFile::Read(path_, kMaxFileBytes, &error);
  if (text && Parse(*text, &error)) return;
  // Parse stores entries as it goes, so a file that fails halfway leaves some behind; they are
  // dropped to start from defaults.
  values_.clear();
  if (!text && KeptFile::Check(path_) != KeptFile::Kind::Regular) {
    // A FIFO, a folder or a link is not ours to move aside or replace.
    LogError("prefs", path_ + ": " + error + "; using defaults and saving nothing this run");
    // With an empty path, Save treats the values as memory only and leaves whatever is at the old
    // path alone.
    path_.clear();
    return;
  }
  const std::string aside = KeepCorruptCopy(ec);
  if (ec) {
    // Saving would overwrite the only copy: keep this run's values in memory instead.
    LogError("prefs", path_ + ": " + error + "; could not keep it aside (" + ec.message() +
                          "), so it is left as it is and nothing will be saved this run");
    path_.clear();
    return;
  }
  LogWarning("prefs", path_ + ": " + error + "; kept it as " + aside + " (the newest " +
                          std::to_string(kKeptCorruptCopies) +
                          " bad copies are kept) and using defaults");
}

std::string Preferences::KeepCorruptCopy(std::error_code& ec) const {
  // Copies are numbered upwards ("<file>.corrupt" is the first), so a kept copy is never
  // overwritten; the oldest beyond the kept few are removed.
  const std::filesystem::path target(path_);
  const std::string prefix = target.filename().string() + ".corrupt";
  std::vector<long long> numbers;
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name == prefix) {
      numbers.push_back(1);
    } else if (name.starts_with(prefix + "-")) {
      const std::string digits = name.substr(prefix.size() + 1);
      // 18 digits still fit a long long; a longer number is not one of ours.
      if (digits.empty() || digits.size() > kMaxCopyDigits ||
          digits.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      numbers.push_back(std::stoll(digits));
    }
  }
  if (ec) return {};
  std::sort(numbers.begin(), numbers.end());
  auto nameOf = [&](long long n) {
    return n == 1 ? path_ + ".corrupt" : path_ + ".corrupt-" + std::to_string(n);
  };
  // One above the highest number in use, so gaps left by removed copies are not filled and a
  // higher number means a later copy.
  const long long next = numbers.empty() ? 1 : numbers.back() + 1;
  std::string aside = nameOf(next);
  // Never over a kept copy, whatever its number says.
  if (std::to_string(next).size() > kMaxCopyDigits ||
      KeptFile::Check(aside) != KeptFile::Kind::Missing) {
    ec = std::make_error_code(std::errc::file_exists);
    return {};
  }
  // The rename comes before any removal, so if it fails the older copies are all still there.
  std::filesystem::rename(path_, aside, ec);
  if (ec) return {};
  const std::size_t keepOld = static_cast<std::size_t>(kKeptCorruptCopies - 1);
  std::error_code ignored;
  // The new copy takes one of the kept places and the list holds only older ones. With copies 1 to
  // 5 present, the new one is 6 and keepOld is 4, so only i = 0 passes and copy 1 goes, leaving 2
  // to 6.
  for (std::size_t i = 0; i + keepOld < numbers.size(); ++i) {
    std::filesystem::remove(nameOf(numbers[i]), ignored);
  }
  return aside;
}

void Preferences::RemoveStaleTemporaries() const {
  // A save killed between writing and renaming leaves ".<file>.tmp<pid>"; the pid says
  // whether its writer may still be running.
  const std::filesystem::path target(path_);
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  const std::string prefix = "." + target.filename().string() + ".tmp";
  std::error_code ec;
  // Paths are gathered first and removed after the loop, so the folder does not change under the
  // iterator.
  std::vector<std::filesystem::path> stale;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string digits = name.substr(prefix.size());
    // At most nine digits, which fit a 32-bit pid.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    std::error_code typeError;
    if (!entry.is_regular_file(typeError) || entry.is_symlink(typeError)) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 delivers nothing and only tests whether the process exists. Only ESRCH counts as
    // gone: a refusal for lack of permission means the process is there, so its file stays. A file
    // carrying our own pid is taken as a leftover from an earlier process that had the same
    // number.
    const bool writerGone = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
    if (writerGone) stale.push_back(entry.path());
  }
  for (const auto& file : stale) std::filesystem::remove(file, ec);
  if (!stale.empty()) {
    LogInfo("prefs", "removed " + std::to_string(stale.size()) +
                         " temporary file(s) left by saves that were cut short");
  }
}

bool Preferences::Parse(const std::string& text, std::string* error) {
  int depth = 0;
  bool tooDeep = false;
  // Count depth in the parser callback so a hostile file cannot recurse the parser into a crash.
  auto callback = [&](int d, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if (event == nlohmann::json::parse_event_t::object_start ||
        event == nlohmann::json::parse_event_t::array_start) {
      depth = d;
      if (d > kMaxDepth) tooDeep = true;
    }
    return !tooDeep;
  };
  nlohmann::json doc = nlohmann::json::parse(text, callback, /*allow_exceptions=*/false);
  (void)depth;
  // Tested before the general check, because the callback's refusal also discards parts of the
  // document and the message would then name the wrong cause.
  if (tooDeep) {
    *error = "nested too deeply";
    return false;
  }
  if (doc.is_discarded() || !doc.is_object()) {
    *error = "not a JSON object";
    return false;
  }
  for (auto& [key, value] : doc.items()) {
    // Large unsigned numbers are caught before the signed read below, where they would wrap:
    // 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned() &&
        value.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
      *error = "\"" + key + "\" is out of the integer range";
      return false;
    }
    if (value.is_number_integer()) {
      const auto v = value.get<long long>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        *error = "\"" + key + "\" is out of the integer range";
        return false;
      }
      values_[key] = static_cast<int>(v);
    } else if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else {
      *error = "\"" + key + "\" is neither an integer nor a string";
      return false;
    }
  }
  return true;
}

int Preferences::ReadInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

int Preferences::ReadIntIn(std::string_view key, int min, int max, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  // Both ends belong to the range. With 0 to 100 and default 80, a stored 100 is returned, while
  // 150 gives a warning and 80.
  if (v && *v >= min && *v <= max) return *v;
  const std::string shown = v ? std::to_string(*v) : "a text";
  WarnUnusable(key, "is " + shown + ", not " + std::to_string(min) + " to " + std::to_string(max) +
                        "; using " + std::to_string(defaultValue));
  return defaultValue;
}

void Preferences::WarnUnusable(std::string_view key, std::string_view why) const {
  if (warned_.find(key) != warned_.end()) return;
  warned_.emplace(key);
  LogWarning("prefs", "\"" + std::string(key) + "\" " + std::string(why));
}

std::string Preferences::ReadString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(defaultValue);
}

void Preferences::WriteInt(std::string_view key, int value) {
  // Done even when the value turns out unchanged, so a later bad reading of this key is reported
  // again.
  if (auto w = warned_.find(key); w != warned_.end()) warned_.erase(w);
  auto it = values_.find(key);
  // The comparison covers the type as well: a stored text "5" differs from the number 5 and is
  // replaced. An equal value leaves dirty_ alone and causes no save.
  if (it != values_.end() && it->second == Value(value)) return;
  if (it == values_.end()) {
    Insert(key, value);
  } else {
    it->second = value;
  }
  dirty_ = true;
  tried_ = false;
}

void Preferences::WriteString(std::string_view key, std::string value) {
  if (auto w = warned_.find(key); w != warned_.end()) warned_.erase(w);
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second); v && *v == value) return;
    it->second = std::move(value);
  } else {
    Insert(key, std::move(value));
  }
  dirty_ = true;
  tried_ = false;
}

Preferences::Values Preferences::MakeSpares() {
  Values spares;
  for (std::size_t i = 0; i < kSpareKeys; ++i) {
    // Filling the key to its full length makes the string allocate its buffer now, so a later
    // assign of up to kKeyRoom characters fits in it.
    std::string room(kKeyRoom, '\0');
    room[0] = static_cast<char>(i + 1);  // keys of a map differ
    spares.emplace(std::move(room), 0);
  }
  return spares;
}

// Expects a key that values_ does not hold yet; both callers look it up first. It moves a
// ready-made map node over from spare_ and renames it, so the map allocates no node. Once the
// spares run out, or for a key longer than kKeyRoom, it falls back to an ordinary insertion.
void Preferences::Insert(std::string_view key, Value value) {
  if (spare_.empty() || key.size() > kKeyRoom) {
    values_.emplace(std::string(key), std::move(value));
    return;
  }
  auto entry = spare_.extract(spare_.begin());
  entry.key().assign(key);
  entry.mapped() = std::move(value);
  values_.insert(std::move(entry));
}

bool Preferences::Contains(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Preferences::Clear() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
  tried_ = false;
}

std::string Preferences::Serialize() const {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      doc[key] = *i;
    } else {
      doc[key] = std::get<std::string>(value);
    }
  }
  return doc.dump(1) + "\n";
}

void Preferences::SaveChanges() {
  if (!dirty_ || tried_) return;
  Save();
}

void Preferences::SuspendWrites() {
  // A second call must not take a new snapshot, or the changes made since the first would survive
  // ResumeWrites.
  if (suspended_) return;
  suspended_ = true;
  kept_ = values_;
  keptDirty_ = dirty_;
}

void Preferences::ResumeWrites() {
  if (!suspended_) return;
  suspended_ = false;
  values_ = std::move(kept_);
  kept_.clear();
  // A change that was still unsaved at the suspension becomes pending again, while those made
  // during it no longer count.
  dirty_ = keptDirty_;
}

bool Preferences::Save() {
  // While suspended this reports success without writing and leaves dirty_ as it is.
  if (!dirty_ || suspended_) return true;
  // Set before the attempt, so a failure leaves dirty_ and tried_ both true: SaveChanges then
  // waits for the next change, while a direct Save tries again.
  tried_ = true;
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  std::string error;
  if (!KeptFile::Replace(path_, Serialize(), &error)) {
    // A read-only folder refuses every save alike: told once until a save goes through.
    if (error != lastSaveError_) {
      LogError("prefs", "could not save " + path_ + ": " + error + "; the old file is unchanged");
    }
    lastSaveError_ = error;
    return false;
  }
  // Forgetting the last error lets the same failure be logged again if it returns after a good
  // save.
  lastSaveError_.clear();
  dirty_ = false;
  return true;
}

}  // namespace bf
