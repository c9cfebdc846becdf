/*
 * Turns a stage into a short text code and back. Encode writes the version, roster and name
 * length, then the name, then runs of equal tile kinds; Pack adds a four-byte check sum and makes
 * the text. Decode undoes these steps in reverse, stops at the first fault, and builds a local
 * stage that reaches the caller only at the end. Both walk the cells through ForPaintable, so a
 * code carries no positions, and the fixed places come from the blank stage.
 */
#include "maps/stage_code.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bf::maps {
namespace {

constexpr std::uint8_t kVersion = 1;
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Kinds in the order a code numbers them; at most 8 fit the three bits of a run.
constexpr std::array<TileKind, 6> kKinds = {TileKind::Empty, TileKind::Brick,    TileKind::Steel,
                                            TileKind::Water, TileKind::WaterAlt, TileKind::Tree};
constexpr int kRunBits = 5;
constexpr int kLongRun = (1 << kRunBits) - 1;

// 32-bit FNV-1a: a byte is xored in before each multiplication, and the unsigned product is meant
// to wrap. Bytes that trade places therefore change the sum as well.
std::uint32_t Checksum(const std::vector<std::uint8_t>& bytes, std::size_t count) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < count; ++i) {
    hash ^= bytes[i];
    hash *= 16777619u;
  }
  return hash;
}

std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? bytes[i + k] : 0);
    // A last group of n bytes makes n + 1 digits, without padding: a single byte fills the top 8
    // bits of v, which the digits at shifts 18 and 12 cover.
    for (std::size_t k = 0; k < n + 1; ++k) out += kDigits[(v >> (18 - 6 * k)) & 63];
  }
  return out;
}

bool FromBase64(std::string_view text, std::vector<std::uint8_t>& out) {
  std::uint32_t v = 0;
  int bits = 0;
  for (char ch : text) {
    int d = -1;
    if (ch >= 'A' && ch <= 'Z') d = ch - 'A';
    if (ch >= 'a' && ch <= 'z') d = ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') d = ch - '0' + 52;
    if (ch == '-') d = 62;
    if (ch == '_') d = 63;
    if (d < 0) return false;
    // At most 6 bits wait here when a digit joins them; the mask sheds older digits, and the cast
    // below drops those still above the byte.
    v = (v << 6 | static_cast<std::uint32_t>(d)) & 0xFFFFFFu;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(v >> bits));
    }
  }
  return text.size() % 4 != 1;  // one digit alone cannot end a byte
}

int KindIndex(TileKind kind) {
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (kKinds[i] == kind) return static_cast<int>(i);
  return -1;
}

// What a code stores of a cell: the tree over it, else its terrain.
int CellKind(const StageMap& map, int r, int c) {
  if (map.At(Layer::Tree, r, c) != 0) return KindIndex(TileKind::Tree);
  return KindIndex(TileCodes::KindOf(map.At(Layer::Terrain, r, c)));
}

// Visits row by row without the fixed places. A code's meaning hangs on this order and on the
// cells FixedReason excludes, so changing either breaks existing codes.
template <class Visit>
void ForPaintable(Visit visit) {
  for (int r = kFieldFirst; r <= kFieldLast; ++r)
    for (int c = kFieldFirst; c <= kFieldLast; ++c)
      if (!OwnStage::FixedReason(r, c)) visit(r, c);
}

// Stores length - 1, so length must be at least 1. From 31 up, the low bits read 31 and the
// remainder follows in 7-bit groups, lowest first, with the top bit set on all but the last.
// Length 300 leaves 299 - 31 = 268, written as 0x8C and 0x02.
void PutRun(std::vector<std::uint8_t>& out, int kind, int length) {
  const int extra = length - 1;
  out.push_back(static_cast<std::uint8_t>(kind << kRunBits | std::min(extra, kLongRun)));
  // An extra of exactly 31 still gets a zero byte after it, because the reader takes 31 as the
  // mark of a long run.
  if (extra < kLongRun) return;
  for (unsigned rest = static_cast<unsigned>(extra - kLongRun);; rest >>= 7) {
    out.push_back(static_cast<std::uint8_t>((rest & 0x7F) | (rest > 0x7F ? 0x80 : 0)));
    if (rest <= 0x7F) break;
  }
}

std::string Compact(std::string_view text) {
  std::string out;
  for (char ch : text)
    if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t') out += ch;
  return out;
}

}  // namespace

std::string StageCode::Encode(const OwnStage& stage) {
  std::vector<std::uint8_t> bytes = {kVersion, static_cast<std::uint8_t>(stage.roster),
                                     static_cast<std::uint8_t>(stage.name.size())};
  bytes.insert(bytes.end(), stage.name.begin(), stage.name.end());
  int run = -1, length = 0;
  ForPaintable([&](int r, int c) {
    // A terrain code of no known kind gives -1 and is stored as 0, Empty, since a run has no room
    // for a negative kind.
    const int kind = std::max(0, CellKind(stage.map, r, c));
    if (kind == run) {
      ++length;
      return;
    }
    if (length > 0) PutRun(bytes, run, length);
    run = kind;
    length = 1;
  });
  // The walk writes a run only when the kind changes, so the last one is still pending here.
  if (length > 0) PutRun(bytes, run, length);
  return Pack(std::move(bytes));
}

std::string StageCode::Pack(std::vector<std::uint8_t> payload) {
  const std::uint32_t sum = Checksum(payload, payload.size());
  for (int i = 0; i < 4; ++i) payload.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
  return std::string(kPrefix) + ToBase64(payload);
}

std::string StageCode::Extract(std::string_view text) {
  if (text.size() > kMaxText) return {};
  std::string all = Compact(text);
  // The key goes first, as its own # would otherwise end the text in the next step.
  // "x#stage=BF1-AB&y" becomes "BF1-AB&y", then "BF1-AB".
  if (const std::size_t at = all.find(kLinkKey); at != std::string::npos)
    all = all.substr(at + kLinkKey.size());
  if (const std::size_t end = all.find_first_of("&#?"); end != std::string::npos) all.resize(end);
  return all.starts_with(kPrefix) ? all : std::string();
}

bool StageCode::Decode(std::string_view text, OwnStage& out, std::string& fault) {
  if (text.size() > kMaxText) {
    fault = "the code is longer than " + std::to_string(kMaxText) + " characters";
    return false;
  }
  const std::string code = Extract(text);
  if (code.empty()) {
    fault = "no stage code in it (a code begins \"" + std::string(kPrefix) + "\")";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!FromBase64(std::string_view(code).substr(kPrefix.size()), bytes)) {
    fault = "the code has a character that is not one of ours, or is cut short";
    return false;
  }
  // The size test must come first: it keeps the indexes from the end in range and leaves three
  // header bytes once the sum is cut off.
  if (bytes.size() < 3 + 4 || Checksum(bytes, bytes.size() - 4) !=
                                  (static_cast<std::uint32_t>(bytes[bytes.size() - 4]) |
                                   static_cast<std::uint32_t>(bytes[bytes.size() - 3]) << 8 |
                                   static_cast<std::uint32_t>(bytes[bytes.size() - 2]) << 16 |
                                   static_cast<std::uint32_t>(bytes[bytes.size() - 1]) << 24)) {
    fault = "the code is cut short or mistyped (its check sum does not match)";
    return false;
  }
  bytes.resize(bytes.size() - 4);
  if (bytes[0] != kVersion) {
    fault = "the code is of form " + std::to_string(bytes[0]) + "; this game reads form " +
            std::to_string(kVersion);
    return false;
  }
  OwnStage stage = OwnStage::Blank();
  stage.roster = bytes[1];
  if (stage.roster < 1 || stage.roster > OwnStage::kRosters) {
    fault = "its roster " + std::to_string(stage.roster) + " is not a stage from 1 to 100";
    return false;
  }
  const std::size_t nameEnd = 3 + std::size_t{bytes[2]};
  if (nameEnd > bytes.size() ||
      !OwnStage::NameFits(std::string(bytes.begin() + 3, bytes.begin() + nameEnd))) {
    fault = "its name is not 1 to " + std::to_string(OwnStage::kMaxName) +
            " letters, digits, blanks or - _ . ! ? #";
    return false;
  }
  stage.name.assign(bytes.begin() + 3, bytes.begin() + nameEnd);
  // Runs out into the cells; a wrong count either way is a damaged code.
  std::vector<int> kinds;
  std::size_t at = nameEnd;
  int cells = 0;
  ForPaintable([&](int, int) { ++cells; });
  while (at < bytes.size()) {
    const int kind = bytes[at] >> kRunBits;
    long long length = (bytes[at++] & kLongRun) + 1;
    // A length of 32 comes only from low bits of 31, the long form. For 300, the bytes 0x8C and
    // 0x02 give 12 + 2 * 128 = 268, and 32 + 268 = 300.
    if (length == kLongRun + 1) {
      long long rest = 0;
      for (int shift = 0;; shift += 7) {
        if (at >= bytes.size() || shift > 14) {
          fault = "the code's cells are damaged (a run does not end)";
          return false;
        }
        rest |= static_cast<long long>(bytes[at] & 0x7F) << shift;
        if (!(bytes[at++] & 0x80)) break;
      }
      length += rest;
    }
    if (kind >= static_cast<int>(kKinds.size())) {
      fault = "the code names tile kind " + std::to_string(kind) + ", which no stage has";
      return false;
    }
    // Tested before the insert, so kinds never outgrows the field, however long a run claims to
    // be.
    if (static_cast<long long>(kinds.size()) + length > cells) break;
    kinds.insert(kinds.end(), static_cast<std::size_t>(length), kind);
  }
  if (static_cast<int>(kinds.size()) != cells || at != bytes.size()) {
    fault = "the code's cells do not fill the field (" + std::to_string(cells) + " needed)";
    return false;
  }
  std::size_t next = 0;
  // The walk has Encode's order, and the count checked above gives each visit its entry in kinds.
  ForPaintable([&](int r, int c) {
    // Both layers of each cell: the blank stage starts with brick on the castle's flanks, and a
    // tree written over it alone would leave that brick beneath.
    const TileKind kind = kKinds[static_cast<std::size_t>(kinds[next++])];
    const bool tree = kind == TileKind::Tree;
    stage.map.At(Layer::Terrain, r, c) = tree ? 0 : TileCodes::Code(kind, r, c);
    stage.map.At(Layer::Tree, r, c) = tree ? TileCodes::Code(kind, r, c) : 0;
  });
  const std::vector<std::string> rules = stage.Rules();
  if (!rules.empty()) {
    fault = "the stage breaks a rule: " + rules.front();
    return false;
  }
  out = std::move(stage);
  return true;
}

}  // namespace bf::maps
