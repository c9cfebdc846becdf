/*
 * Turns recorded inputs into a line-based text and back. In memory and on disk a recording is a
 * list of changes: Append() adds an entry when the inputs differ from the last, and At() finds the
 * entry in force at a frame. Write() puts out the header, then per change the values that differ,
 * then the end line. Parse() feeds the lines to a ReplayReader, which rebuilds full inputs by
 * carrying its state from one frame line to the next. Writer and reader must agree on names,
 * ranges and starting inputs, or a saved replay would play differently.
 */
#include "replay/replay_file.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/core/kept_file.h"
#include "platform/core/log.h"

namespace bf {
namespace {

constexpr std::string_view kMagic = "brickfire replay";

// Nine significant digits bring any float back bit for bit: 0.1f is written 0.100000001 and reads
// as the same float. Fewer digits could shift a frame time and let the playback drift from the
// recording.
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

// The whole word must be the number: a NUL or junk after it is a fault, not its end. A
// subnormal value is refused too, as its written form would not read back.
bool ReadFloat(std::string_view text, float& out) {
  // A view need not end in a NUL, which strtof needs, hence the copy.
  const std::string s(text);
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // Zero needs its own case because isnormal(0) is false. Comparing end with the full size catches
  // both trailing junk and a NUL inside the word.
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out) &&
         (out == 0 || std::isnormal(out));
}

// The range is checked here, so callers can narrow the result to their field's type without losing
// anything.
bool ReadInteger(std::string_view text, long long min, long long max, long long& out) {
  const std::string s(text);
  if (s.empty() || s[0] == '+' || s[0] == ' ') return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && end == s.c_str() + s.size() && out >= min && out <= max;
}

// The words are views into the line and live no longer than its text. Runs of blanks count as one:
// "12  Fire1=1" gives "12" and "Fire1=1".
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
  // Splits at the first sign, so "Fire1=1=2" has the value "1=2", which the number check then
  // refuses.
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
  } else if (name == "Revive") {
    if (!ReadInteger(value, 0, 1, n)) {
      fault = Join("Revive is \"", value, "\", not 0 or 1");
      return false;
    }
    in.revive = n != 0;
  } else if (name == "Submit") {
    if (!ReadInteger(value, 0, 1, n)) {
      fault = Join("Submit is \"", value, "\", not 0 or 1");
      return false;
    }
    in.submit = n != 0;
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

// Writes the fields that differ, under the names ApplyEntry() reads; a new input has to be added
// to both. The int casts make small integers come out as digits, not as characters.
void WriteChanges(std::ostringstream& out, const ReplayInputs& was, const ReplayInputs& now) {
  if (now.horizontal != was.horizontal) out << " Horizontal=" << Number(now.horizontal);
  if (now.vertical != was.vertical) out << " Vertical=" << Number(now.vertical);
  if (now.fire != was.fire) out << " Fire1=" << int(now.fire);
  if (now.back != was.back) out << " Back=" << int(now.back);
  if (now.pause != was.pause) out << " Pause=" << int(now.pause);
  if (now.frameTime != was.frameTime) out << " FrameTime=" << Number(now.frameTime);
  if (now.revive != was.revive) out << " Revive=" << int(now.revive);
  if (now.submit != was.submit) out << " Submit=" << int(now.submit);
}

}  // namespace

// Stores an entry when the inputs change, and for the first frame in any case. Frames must come in
// rising order, as At() and the parser rely on it. With one input on frames 0 to 9 and another on
// 10, changes holds entries for 0 and 10, and frames is 11.
void ReplayFile::Append(long frame, const ReplayInputs& inputs) {
  const ReplayInputs& last =
      changes.empty() ? ReplayInputs{0, 0, 0, false, 0, frameTime} : changes.back().inputs;
  if (changes.empty() || !(last == inputs)) changes.push_back({frame, inputs});
  frames = frame + 1;
}

// The cursor only moves forward, so a playback never searches the list again. Start it at 0 and
// ask for rising frames; going back needs a cursor set to 0. With changes at 0 and 10, frame 9
// leaves it at 0 and frame 10 moves it to 1.
const ReplayInputs& ReplayFile::At(long frame, std::size_t& cursor) const {
  while (cursor + 1 < changes.size() && changes[cursor + 1].frame <= frame) ++cursor;
  if (cursor < changes.size() && changes[cursor].frame <= frame) return changes[cursor].inputs;
  // Before the first change nothing is pressed and the header's frame time holds. The reference is
  // to a member, which the next such call writes again.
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
  if (!ownStage.empty())
    out << "own-stage " << ownStage << '\n' << "stage-code " << stageCode << '\n';
  // The three lines come together or not at all; a reader that misses them keeps the file's
  // defaults.
  if (lives != 3 || level != 1 || gun)
    out << "lives " << lives << '\n' << "level " << level << '\n' << "gun " << int(gun) << '\n';
  // The differences start from neutral inputs with the header's frame time, the same start the
  // reader gives its state.
  ReplayInputs was{0, 0, 0, false, 0, frameTime};
  for (const ReplayChange& change : changes) {
    std::ostringstream line;
    WriteChanges(line, was, change.inputs);
    // The first entry may equal the neutral start and so have nothing to write. It is left out,
    // because ReadFrame() refuses a frame without inputs; after reading, At() supplies the same
    // values through its fallback.
    if (!line.str().empty()) out << change.frame << line.str() << '\n';
    was = change.inputs;
  }
  out << "end " << frames << '\n';
  return out.str();
}

namespace {

bool Refuse(std::string& fault, std::string what) {
  fault = std::move(what);
  return false;
}

// One pass over a replay text, a line at a time; each step returns false with the fault.
class ReplayReader {
 public:
  bool Line(int number, std::string_view line, std::string& fault);
  bool Finish(int lines, std::string& fault) const;
  ReplayFile file;

 private:
  // From own-stage on they may be missing: the own stage's two come only with a battle on an
  // own stage, the tank's three only with one that did not start afresh, and a replay of a
  // build before the difficulty line was played at Normal.
  enum Header {
    // The order is shared with kNames and with kWant in ReadHeader(), both indexed by these
    // values; a new header needs its place in all three.
    kBuild,
    kSeed,
    kStage,
    kFrameTime,
    kMap,
    kOwnStage,
    kStageCode,
    kLives,
    kLevel,
    kGun,
    kDifficulty,
    kHeaders
  };
  // Headers numbered below this one are required, so an optional header must not be put ahead of
  // kOwnStage.
  static constexpr int kNeeded = kOwnStage;
  static constexpr const char* kNames[kHeaders] = {"build", "seed",      "stage",      "frame-time",
                                                   "map",   "own-stage", "stage-code", "lives",
                                                   "level", "gun",       "difficulty"};

  bool ReadHeader(int h, std::string_view value, std::string& fault);
  bool ReadEnd(const std::vector<std::string_view>& words, std::string& fault);
  bool ReadFrame(const std::vector<std::string_view>& words, std::string& fault);

  bool seen_[kHeaders] = {};
  bool ended_ = false;
  // The inputs as of the last frame line; a line changes the values it names and the rest carry
  // over.
  ReplayInputs state_;
  // -1 means no frame line has been read yet, and lets frame 0 be the first.
  long lastFrame_ = -1;
};

bool ReplayReader::Line(int number, std::string_view line, std::string& fault) {
  // Accepts files whose lines end in a carriage return and a newline.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (number == 1) {
    const std::string magic = std::string(kMagic) + " " + std::to_string(ReplayFile::kVersion);
    if (line == magic) return true;
    fault = "not a replay of this game (it should begin \"" + magic + "\")";
    return false;
  }
  const std::vector<std::string_view> words = Words(line);
  // Tested before ended_, so blank lines after the end line are allowed.
  if (words.empty()) return true;  // an empty line, or one of blanks
  if (ended_) {
    fault = "text after the end line";
    return false;
  }
  const std::string_view key = words.front();
  for (int h = 0; h < kHeaders; ++h) {
    if (key != kNames[h]) continue;
    if (seen_[h]) return Refuse(fault, Join("a second \"", kNames[h], "\" line"));
    if (words.size() != 2) return Refuse(fault, Join("\"", kNames[h], "\" needs one value"));
    // Headers must be complete before the inputs, since the first frame line already builds on the
    // header's frame time.
    if (lastFrame_ >= 0) return Refuse(fault, Join("\"", kNames[h], "\" after the inputs"));
    seen_[h] = true;
    return ReadHeader(h, words[1], fault);
  }
  // Reached by frame and end lines alone, so a missing header is reported at the first line that
  // needs the header whole.
  for (int h = 0; h < kNeeded; ++h) {
    if (!seen_[h]) return Refuse(fault, Join("the header lacks \"", kNames[h], "\""));
  }
  if (seen_[kStageCode] != seen_[kOwnStage])
    return Refuse(fault, "\"own-stage\" and \"stage-code\" come together");
  // Without this, a first frame line that names no FrameTime would keep the default of
  // ReplayInputs instead of the recording's own.
  if (lastFrame_ < 0) state_.frameTime = file.frameTime;
  return key == "end" ? ReadEnd(words, fault) : ReadFrame(words, fault);
}

// A good value is stored and returns at once; a bad one breaks out of the switch to the fault text
// below.
bool ReplayReader::ReadHeader(int h, std::string_view v, std::string& fault) {
  long long n = 0;
  float f = 0;
  switch (h) {
    // The test for c >= 0 lets bytes above 0x7F through where char is signed; without it they
    // would count as control characters.
    case kBuild:
      // Our builds are printable words; a control character (a carriage return) would not
      // read back as it was written.
      if (std::any_of(v.begin(), v.end(), [](char c) { return c >= 0 && c < 0x20; })) break;
      file.build = std::string(v);
      return true;
    case kSeed:
      // The upper bound is the largest 32-bit unsigned value, so the cast keeps every accepted
      // seed.
      if (!ReadInteger(v, 0, 4294967295LL, n)) break;
      file.seed = static_cast<std::uint32_t>(n);
      return true;
    case kStage:
      if (!ReadInteger(v, 1, 100, n)) break;
      file.stage = static_cast<int>(n);
      return true;
    case kFrameTime:
      if (!ReadFloat(v, f) || f <= 0 || f > 1) break;
      file.frameTime = f;
      return true;
    case kMap:
      // Exactly the form Write() gives: 16 lower-case digits with leading zeros. That always fits
      // 64 bits, so strtoull below cannot overflow.
      if (v.size() != 16 || v.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        break;
      }
      file.mapHash = std::strtoull(std::string(v).c_str(), nullptr, 16);
      return true;
    case kOwnStage:
      if (v.size() != 16 || v.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        break;
      }
      file.ownStage = std::string(v);
      return true;
    // Any single word is taken here, so this header's entry in kWant is empty and never reported.
    case kStageCode:
      file.stageCode = std::string(v);
      return true;
    case kLives:
      if (!ReadInteger(v, 1, 999, n)) break;
      file.lives = static_cast<int>(n);
      return true;
    case kLevel:
      if (!ReadInteger(v, 1, 4, n)) break;
      file.level = static_cast<int>(n);
      return true;
    case kGun:
      if (!ReadInteger(v, 0, 1, n)) break;
      file.gun = n != 0;
      return true;
    case kDifficulty:
      if (const auto level = Difficulty::Parse(v)) {
        file.difficulty = *level;
        return true;
      }
      break;
  }
  static constexpr const char* kWant[kHeaders] = {
      "the build holds control characters",
      "the seed is not 0 to 4294967295",
      "the stage is not 1 to 100",
      "the frame time is not seconds above 0 and up to 1",
      "the map hash is not 16 hex digits",
      "the own stage's hash is not 16 hex digits",
      "",
      "the lives are not 1 to 999",
      "the level is not 1 to 4",
      "the gun is not 0 or 1",
      "the difficulty is not easy, normal or hard"};
  fault = kWant[h];
  return false;
}

bool ReplayReader::ReadEnd(const std::vector<std::string_view>& words, std::string& fault) {
  long long n = 0;
  if (words.size() != 2 || !ReadInteger(words[1], 1, ReplayFile::kMaxFrames, n)) {
    fault =
        "the end line needs the number of frames, 1 to " + std::to_string(ReplayFile::kMaxFrames);
    return false;
  }
  // The end line holds a count while frames are numbered from 0: with the last input on frame 10
  // the count must be at least 11.
  if (n <= lastFrame_) {
    fault = "the end comes before the last input";
    return false;
  }
  file.frames = static_cast<long>(n);
  ended_ = true;
  return true;
}

bool ReplayReader::ReadFrame(const std::vector<std::string_view>& words, std::string& fault) {
  long long n = 0;
  // A misspelt header also lands here, which is why the fault speaks of both.
  if (!ReadInteger(words[0], 0, ReplayFile::kMaxFrames - 1, n)) {
    fault = Join("\"", words[0], "\" is neither a header nor a frame number");
    return false;
  }
  // Rising frame numbers are what lets At() walk the changes with a cursor.
  if (n <= lastFrame_) {
    fault = "frame " + std::to_string(n) + " is not after the last one";
    return false;
  }
  if (words.size() < 2) {
    fault = "frame " + std::to_string(n) + " lists no input";
    return false;
  }
  // Entries are applied over the carried state and the whole state is stored. After "0
  // Horizontal=1", the line "10 Fire1=1" gives an entry with both Horizontal 1 and fire 1. If a
  // line repeats a name, the later value wins.
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (!ApplyEntry(words[i], state_, fault)) return false;
  }
  lastFrame_ = static_cast<long>(n);
  file.changes.push_back({lastFrame_, state_});
  return true;
}

// The end line is what tells a whole recording from one cut short between two lines.
bool ReplayReader::Finish(int lines, std::string& fault) const {
  if (ended_) return true;
  fault = lines == 0 ? "the file is empty" : "truncated: the end line is missing";
  return false;
}

}  // namespace

// Fills `out` only after the whole text has passed, so a refused replay leaves the caller's
// untouched.
bool ReplayFile::Parse(std::string_view text, ReplayFile& out, std::string& fault) {
  if (text.size() > kMaxBytes) {
    fault = "it is " + std::to_string(text.size()) + " bytes, more than a replay's " +
            std::to_string(kMaxBytes);
    return false;
  }
  ReplayReader reader;
  int number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string what;
    if (!reader.Line(++number, text.substr(at, end - at), what)) {
      // The fault may quote words from the file, so it goes through LogSafe with a limit of 200
      // before anyone shows it.
      fault = "line " + std::to_string(number) + ": " + LogSafe(what, 200);
      return false;
    }
    // Steps over the newline. A last line without one ends at the text's size, and this then moves
    // past it and ends the loop.
    at = end + 1;
  }
  if (!reader.Finish(number, fault)) return false;
  out = std::move(reader.file);
  return true;
}

bool ReplayFile::Load(const std::string& path, ReplayFile& out, std::string& fault) {
  if (KeptFile::Check(path) == KeptFile::Kind::Missing) {
    fault = "cannot read it";
    return false;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // A size is compared just for a regular file. If it cannot be had, the read below decides, with
  // the same limit, which also covers a file that grows in between.
  if (!ec && size > kMaxBytes && KeptFile::Check(path) == KeptFile::Kind::Regular) {
    fault = "it is " + std::to_string(size) + " bytes, more than a replay's " +
            std::to_string(kMaxBytes);
    return false;
  }
  std::string error;
  const auto text = KeptFile::Read(path, kMaxBytes, &error);
  if (!text) {
    fault = error;
    return false;
  }
  return Parse(*text, out, fault);
}

// A failure is logged here with its path, so the caller needs only the result.
bool ReplayFile::Save(const std::string& path) const {
  std::string error;
  if (!KeptFile::Replace(path, Write(), &error)) {
    LogError("replay", "cannot write " + path + ": " + error);
    return false;
  }
  return true;
}

}  // namespace bf
