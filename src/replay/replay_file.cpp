#include "replay/replay_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace bf {
namespace {

constexpr std::string_view kMagic = "brickfire replay";

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// Pieces appended in turn (GCC 12 warns falsely about "a" + std::string(b) + "c").
template <class... Parts>
std::string Join(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

bool ReadFloat(std::string_view text, float& out) {
  const std::string s(text);
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool ReadInteger(std::string_view text, long long min, long long max, long long& out) {
  const std::string s(text);
  if (s.empty() || s[0] == '+' || s[0] == ' ') return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0' && out >= min && out <= max;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// One "Name=value" of a frame line; false with the fault when the name or value is not ours.
bool ApplyEntry(std::string_view entry, ReplayInputs& in, std::string& fault) {
  const std::size_t eq = entry.find('=');
  if (eq == std::string_view::npos) {
    fault = Join("\"", entry, "\" is not Name=value");
    return false;
  }
  const std::string_view name = entry.substr(0, eq);
  const std::string_view value = entry.substr(eq + 1);
  float f = 0;
  long long n = 0;
  if (name == "Horizontal" || name == "Vertical") {
    if (!ReadFloat(value, f) || f < -1 || f > 1) {
      fault = Join(name, " is \"", value, "\", not a number from -1 to 1");
      return false;
    }
    (name == "Horizontal" ? in.horizontal : in.vertical) = f;
  } else if (name == "Fire1") {
    if (!ReadInteger(value, 0, 3, n)) {
      fault = Join("Fire1 is \"", value, "\", not 0 to 3");
      return false;
    }
    in.fire = static_cast<std::uint8_t>(n);
  } else if (name == "Back") {
    if (!ReadInteger(value, 0, 1, n)) {
      fault = Join("Back is \"", value, "\", not 0 or 1");
      return false;
    }
    in.back = n != 0;
  } else if (name == "Pause") {
    if (!ReadInteger(value, 0, 2, n)) {
      fault = Join("Pause is \"", value, "\", not 0 to 2");
      return false;
    }
    in.pause = static_cast<std::uint8_t>(n);
  } else if (name == "FrameTime") {
    if (!ReadFloat(value, f) || f <= 0 || f > 1) {
      fault = Join("FrameTime is \"", value, "\", not seconds above 0 and up to 1");
      return false;
    }
    in.frameTime = f;
  } else {
    fault = Join("unknown input \"", name, "\"");
    return false;
  }
  return true;
}

void WriteChanges(std::ostringstream& out, const ReplayInputs& was, const ReplayInputs& now) {
  if (now.horizontal != was.horizontal) out << " Horizontal=" << Number(now.horizontal);
  if (now.vertical != was.vertical) out << " Vertical=" << Number(now.vertical);
  if (now.fire != was.fire) out << " Fire1=" << int(now.fire);
  if (now.back != was.back) out << " Back=" << int(now.back);
  if (now.pause != was.pause) out << " Pause=" << int(now.pause);
  if (now.frameTime != was.frameTime) out << " FrameTime=" << Number(now.frameTime);
}

}  // namespace

void ReplayFile::Append(long frame, const ReplayInputs& inputs) {
  const ReplayInputs& last =
      changes.empty() ? ReplayInputs{0, 0, 0, false, 0, frameTime} : changes.back().inputs;
  if (changes.empty() || !(last == inputs)) changes.push_back({frame, inputs});
  frames = frame + 1;
}

const ReplayInputs& ReplayFile::At(long frame, std::size_t& cursor) const {
  while (cursor + 1 < changes.size() && changes[cursor + 1].frame <= frame) ++cursor;
  if (cursor < changes.size() && changes[cursor].frame <= frame) return changes[cursor].inputs;
  first_ = {0, 0, 0, false, 0, frameTime};
  return first_;
}

std::string ReplayFile::Write() const {
  std::ostringstream out;
  char hash[32];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, mapHash);
  out << kMagic << ' ' << kVersion << '\n'
      << "build " << build << '\n'
      << "seed " << seed << '\n'
      << "stage " << stage << '\n'
      << "frame-time " << Number(frameTime) << '\n'
      << "map " << hash << '\n'
      << "difficulty " << Difficulty::Name(difficulty) << '\n';
  ReplayInputs was{0, 0, 0, false, 0, frameTime};
  for (const ReplayChange& change : changes) {
    std::ostringstream line;
    WriteChanges(line, was, change.inputs);
    if (!line.str().empty()) out << change.frame << line.str() << '\n';
    was = change.inputs;
  }
  out << "end " << frames << '\n';
  return out.str();
}

bool ReplayFile::Parse(std::string_view text, ReplayFile& out, std::string& fault) {
  if (text.size() > kMaxBytes) {
    fault = "it is " + std::to_string(text.size()) + " bytes, more than a replay's " +
            std::to_string(kMaxBytes);
    return false;
  }
  ReplayFile file;
  enum Header { kBuild, kSeed, kStage, kFrameTime, kMap, kDifficulty, kHeaders };
  static constexpr const char* kNames[kHeaders] = {"build",      "seed", "stage",
                                                   "frame-time", "map",  "difficulty"};
  // Lines added after the first version of the file may be missing.
  static constexpr bool kOptional[kHeaders] = {false, false, false, false, false, true};
  bool seen[kHeaders] = {};
  bool ended = false;
  ReplayInputs state;
  long lastFrame = -1;
  int lineNumber = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto fail = [&](const std::string& what) {
      fault = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    if (lineNumber == 1) {
      if (line != std::string(kMagic) + " " + std::to_string(kVersion))
        return fail("not a replay of this game (it should begin \"" + std::string(kMagic) + " " +
                    std::to_string(kVersion) + "\")");
      continue;
    }
    if (line.empty()) continue;
    if (ended) return fail("text after the end line");
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;  // a line of blanks, as an empty one
    const std::string_view key = words.front();
    long long n = 0;
    bool header = false;
    for (int h = 0; h < kHeaders; ++h) {
      if (key != kNames[h]) continue;
      header = true;
      if (seen[h]) return fail(Join("a second \"", kNames[h], "\" line"));
      if (words.size() != 2) return fail(Join("\"", kNames[h], "\" needs one value"));
      if (lastFrame >= 0) return fail(Join("\"", kNames[h], "\" after the inputs"));
      const std::string_view v = words[1];
      float f = 0;
      switch (h) {
        case kBuild:
          file.build = std::string(v);
          break;
        case kSeed:
          if (!ReadInteger(v, 0, 4294967295LL, n)) return fail("the seed is not 0 to 4294967295");
          file.seed = static_cast<std::uint32_t>(n);
          break;
        case kStage:
          if (!ReadInteger(v, 1, 100, n)) return fail("the stage is not 1 to 100");
          file.stage = static_cast<int>(n);
          break;
        case kFrameTime:
          if (!ReadFloat(v, f) || f <= 0 || f > 1)
            return fail("the frame time is not seconds above 0 and up to 1");
          file.frameTime = f;
          break;
        case kMap: {
          if (v.size() != 16 || v.find_first_not_of("0123456789abcdef") != std::string_view::npos)
            return fail("the map hash is not 16 hex digits");
          file.mapHash = std::strtoull(std::string(v).c_str(), nullptr, 16);
          break;
        }
        case kDifficulty: {
          const auto level = Difficulty::Parse(v);
          if (!level) return fail("the difficulty is not easy, normal or hard");
          file.difficulty = *level;
          break;
        }
      }
      seen[h] = true;
    }
    if (header) continue;
    for (int h = 0; h < kHeaders; ++h) {
      if (!seen[h] && !kOptional[h]) return fail(Join("the header lacks \"", kNames[h], "\""));
    }
    if (lastFrame < 0) state.frameTime = file.frameTime;
    if (key == "end") {
      if (words.size() != 2 || !ReadInteger(words[1], 1, kMaxFrames, n))
        return fail("the end line needs the number of frames, 1 to " + std::to_string(kMaxFrames));
      if (n <= lastFrame) return fail("the end comes before the last input");
      file.frames = static_cast<long>(n);
      ended = true;
      continue;
    }
    if (!ReadInteger(key, 0, kMaxFrames - 1, n))
      return fail(Join("\"", key, "\" is neither a header nor a frame number"));
    if (n <= lastFrame) return fail("frame " + std::to_string(n) + " is not after the last one");
    if (words.size() < 2) return fail("frame " + std::to_string(n) + " lists no input");
    std::string what;
    for (std::size_t i = 1; i < words.size(); ++i) {
      if (!ApplyEntry(words[i], state, what)) return fail(what);
    }
    lastFrame = static_cast<long>(n);
    file.changes.push_back({lastFrame, state});
  }
  if (!ended) {
    fault = lineNumber == 0 ? "the file is empty" : "truncated: the end line is missing";
    return false;
  }
  out = std::move(file);
  return true;
}

bool ReplayFile::Load(const std::string& path, ReplayFile& out, std::string& fault) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    fault = "cannot read it";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    fault = "it is not a regular file";
    return false;
  }
  if (static_cast<std::uint64_t>(info.st_size) > kMaxBytes) {
    fault = "it is " + std::to_string(info.st_size) + " bytes, more than a replay's " +
            std::to_string(kMaxBytes);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fault = "cannot read it";
    return false;
  }
  std::string text;
  text.resize(kMaxBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return Parse(text, out, fault);
}

bool ReplayFile::Save(const std::string& path) const {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string text = Write();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      LogError("replay", "cannot write " + path);
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    LogError("replay", "cannot write " + path);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace bf
