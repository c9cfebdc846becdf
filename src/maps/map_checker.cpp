/*
 * Checks the stage maps and their tileset and reports each broken rule as a line of text.
 * CheckFolder drives the run: CheckText compares a file's JSON with fixed values and fills a
 * StageMap, and only a map that passes goes on to the layout rules and the difficulty score.
 * Faults tied to single cells gather in a FaultLog, which merges repeats; the reachability and
 * flank checks append finished faults after them. Reachability is a flood fill over tank
 * positions, with Blocked telling which positions are closed. Once all files are read, maps are
 * compared in pairs and the difficulty trend is tested.
 */
#include "maps/map_checker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "maps/map_json.h"

namespace bf::maps {
namespace {

std::string At(int row, int col) {
  return "row " + std::to_string(row) + ", column " + std::to_string(col);
}
std::string Fixed(double value) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(3);
  out << value;
  return out.str();
}

/// Collects cell faults by reason so a rule broken on many cells makes one fault.
class FaultLog {
 public:
  void Add(const std::string& rule, const std::string& reason, int row, int col) {
    // The reason alone is the key. One broken on five cells gives a single fault at the first cell
    // with `more` at 4. The map stores an index because faults_ may move its elements as it grows.
    auto [it, added] = index_.try_emplace(reason, faults_.size());
    if (added)
      faults_.push_back(MapFault{rule, reason, row, col, 0});
    else
      ++faults_[it->second].more;
  }
  std::vector<MapFault>& Faults() { return faults_; }

 private:
  std::map<std::string, std::size_t> index_;
  std::vector<MapFault> faults_;
};

/// Cells no tank may cover, with a prefix sum so a footprint test is four lookups.
class Blocked {
 public:
  // The extra first row and column stay 0, so the recurrence below needs no special case at the
  // edges.
  Blocked(const StageMap& map, bool castle) : sum_((kMapSize + 1) * (kMapSize + 1), 0) {
    for (int r = 0; r < kMapSize; ++r)
      for (int c = 0; c < kMapSize; ++c) {
        int cell = (map.Hard(r, c) || (castle && kCastle.Contains(r, c))) ? 1 : 0;
        // Sum(r + 1, c + 1) counts the blocked cells in rows 0 to r and columns 0 to c. The part
        // above and the part to the left share a corner, which is taken off once: for a fully
        // blocked 2 x 2 corner, 1 + 2 + 2 - 1 = 4. It relies on the loops going row by row, left
        // to right.
        Sum(r + 1, c + 1) = cell + Sum(r, c + 1) + Sum(r + 1, c) - Sum(r, c);
      }
  }
  /// True when the tank whose top-left cell is (row, col) would cover a blocked cell.
  bool Footprint(int row, int col) const {
    // `b` and `r` lie one past the footprint's last row and column. The sum up to them, less the
    // parts above and to the left, plus the corner removed twice, is the number of blocked cells
    // covered. There is no range check, so callers must pass a footprint that lies within the map.
    int b = row + kTank, r = col + kTank;
    return sum_[b * (kMapSize + 1) + r] - sum_[row * (kMapSize + 1) + r] -
               sum_[b * (kMapSize + 1) + col] + sum_[row * (kMapSize + 1) + col] >
           0;
  }

 private:
  int& Sum(int r, int c) { return sum_[r * (kMapSize + 1) + c]; }
  std::vector<int> sum_;
};

void CheckKeys(const nlohmann::json& doc,
               const std::vector<std::pair<const char*, nlohmann::json>>& keys,
               const std::string& where, std::vector<std::string>& faults) {
  // Keys that are present but not listed are no fault. The test for presence has to come first,
  // because reading a missing key of a const object is not allowed in this JSON library.
  for (const auto& [key, expected] : keys) {
    if (!doc.contains(key))
      faults.push_back(where + "missing key \"" + key + "\"");
    else if (doc[key] != expected)
      faults.push_back(where + "\"" + key + "\" is " + doc[key].dump() + ", expected " +
                       expected.dump());
  }
}

void CheckLayer(const nlohmann::json& layer, int index, StageMap& map,
                std::vector<std::string>& faults) {
  const std::string name = kLayerNames[index];
  const std::string where = "layer " + std::to_string(index + 1) + " (" + name + ")";
  if (!layer.is_object()) {
    faults.push_back(where + ": not an object");
    return;
  }
  const std::vector<std::pair<const char*, nlohmann::json>> keys = {{"id", index + 1},
                                                                    {"name", name},
                                                                    {"type", "tilelayer"},
                                                                    {"width", kMapSize},
                                                                    {"height", kMapSize},
                                                                    {"x", 0},
                                                                    {"y", 0},
                                                                    {"opacity", 1},
                                                                    {"visible", true}};
  CheckKeys(layer, keys, where + ": ", faults);
  std::vector<uint32_t> codes;
  std::string fault;
  if (!MapJson::ReadCodes(layer, where, kMapSize, kMapSize, codes, fault)) {
    faults.push_back(fault);
    return;
  }
  for (int i = 0; i < kMapCells; ++i) {
    // The Tiled format keeps its flip and rotation flags in the top four bits of a tile number, so
    // a number from 0x10000000 up carries at least one. The first such tile ends the check of this
    // layer.
    if (codes[i] >= 0x10000000u) {
      faults.push_back(where + ": flipped tile " + std::to_string(codes[i]) + " at " +
                       At(i / kMapSize, i % kMapSize) + " (our maps draw tiles unflipped)");
      return;
    }
  }
  // Stored only after the codes have passed; a layer that fails leaves its place in `map` as it
  // was.
  map.layers[index] = std::move(codes);
}

void CheckCodes(const StageMap& map, Layer layer, FaultLog& log) {
  const std::string name = kLayerNames[static_cast<int>(layer)];
  for (int r = 0; r < kMapSize; ++r)
    for (int c = 0; c < kMapSize; ++c) {
      uint32_t code = map.At(layer, r, c);
      TileKind kind = TileCodes::KindOf(code);
      if (kind == TileKind::Empty) continue;
      // Terrain takes every known kind but trees, while each of the other two layers takes exactly
      // one kind. The tests that follow form a chain, so a cell gets at most one of the three code
      // faults; the border test is separate and may add another.
      bool allowed = layer == Layer::Terrain
                         ? kind != TileKind::Tree && kind != TileKind::Unknown
                         : kind == (layer == Layer::Tree ? TileKind::Tree : TileKind::Steel);
      if (!allowed) {
        log.Add("codes", name + ": code " + std::to_string(code) + " does not belong in this layer",
                r, c);
      } else if (code != TileCodes::Code(kind, r, c)) {
        log.Add("codes",
                name + ": " + KindName(kind) +
                    " code out of its place in the 2 x 2 picture (the code must match the "
                    "cell's row and column parity)",
                r, c);
      } else if (kind != TileKind::Brick) {
        // Rounds down to the even corner of the cell's 2 x 2 picture: cell (7, 4) gives top 6 and
        // left 4, so rows 6 and 7 and columns 4 and 5 are compared. Bricks do not come here, so a
        // partly filled brick picture passes.
        int top = r - r % 2, left = c - c % 2;
        bool whole = true;
        for (int dr = 0; dr < 2; ++dr)
          for (int dc = 0; dc < 2; ++dc)
            whole = whole && TileCodes::KindOf(map.At(layer, top + dr, left + dc)) == kind;
        if (!whole)
          log.Add("codes",
                  name + ": " + KindName(kind) + " picture not whole (all four codes needed)", r,
                  c);
      }
      if (!InField(r, c)) log.Add("border", name + ": tile on the border ring", r, c);
    }
}

void CheckReserved(const StageMap& map, FaultLog& log) {
  struct Area {
    CellRect rect;
    std::string name;
  };
  const std::array<Area, 5> areas = {
      Area{kCastle, "the castle"}, Area{kSpawns[0], "enemy spawn point 1"},
      Area{kSpawns[1], "enemy spawn point 2"}, Area{kSpawns[2], "enemy spawn point 3"},
      Area{kPlayerStart, "the player's start"}};
  // The rectangles include their bottom and right cells. A reason names the layer and the area, so
  // this check adds at most 3 x 5 = 15 merged faults.
  for (const Area& area : areas)
    for (int r = area.rect.top; r <= area.rect.bottom; ++r)
      for (int c = area.rect.left; c <= area.rect.right; ++c)
        for (int l = 0; l < 3; ++l)
          if (map.At(static_cast<Layer>(l), r, c) != 0)
            log.Add("reserved",
                    std::string(kLayerNames[l]) + ": tile on " + area.name + " (kept free)", r, c);
}

void CheckRing(const StageMap& map, FaultLog& log) {
  for (int r = 0; r < kMapSize; ++r)
    for (int c = 0; c < kMapSize; ++c) {
      // The rule holds both ways: a ring cell needs brick in Terrain and steel in RockProtect at
      // once, and off the ring RockProtect must be empty. A bare ring cell therefore logs two
      // faults.
      bool ring = OnCastleRing(r, c);
      TileKind rock = TileCodes::KindOf(map.At(Layer::RockProtect, r, c));
      if (ring && TileCodes::KindOf(map.At(Layer::Terrain, r, c)) != TileKind::Brick)
        log.Add("ring", "Terrain: castle ring cell without brick", r, c);
      if (ring && rock != TileKind::Steel)
        log.Add("ring", "RockProtect: castle ring cell without steel", r, c);
      if (!ring && rock != TileKind::Empty)
        log.Add("ring", "RockProtect: steel off the castle ring", r, c);
    }
}

constexpr int kSpan = kFieldLast - kTank + 2;  // positions per row: top-left 0..50
// Equals kSpan - 1, so row * kSpan + col gives each position an index of its own: with a span of
// 51, position (2, 3) is 105.
constexpr int kLastPosition = kFieldLast - kTank + 1;

/// Tank positions are footprint top-left cells; a tank breaks bricks and passes trees, but
/// never covers steel, water, the castle or the border. The player's tank slides one cell at a
/// time (`stride` 1); enemy tanks enter on even cells and step two at a time (`stride` 2), so
/// a gap one cell off their lattice is a wall to them.
std::vector<bool> Reach(const Blocked& blocked, const CellRect& start, int stride = 1) {
  std::vector<bool> seen(kSpan * kSpan, false);
  // A covered start reaches nothing, not even itself, so the callers report it as cut off.
  if (blocked.Footprint(start.top, start.left)) return seen;
  std::vector<int> queue = {start.top * kSpan + start.left};
  seen[queue[0]] = true;
  // A breadth-first search: the queue is never popped, `i` walks along it while new positions are
  // added at the end.
  for (size_t i = 0; i < queue.size(); ++i) {
    int row = queue[i] / kSpan, col = queue[i] % kSpan;
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : steps) {
      bool open = true;
      int r = row, c = col;
      // Every cell of the stride has to be clear, not just the last, or a tank would jump over a
      // thin wall. Only the end position is marked: from column 4 a stride of 2 can mark 2 and 6,
      // but not 5.
      for (int k = 0; k < stride && open; ++k) {
        r += step[0], c += step[1];
        // The bounds come first, because Footprint reads the sums without a range check.
        open = r >= kFieldFirst && c >= kFieldFirst && r <= kLastPosition && c <= kLastPosition &&
               !blocked.Footprint(r, c);
      }
      if (!open || seen[r * kSpan + c]) continue;
      seen[r * kSpan + c] = true;
      queue.push_back(r * kSpan + c);
    }
  }
  return seen;
}

/// True when the footprint at (row, col) overlaps the player's start or the ring of cells
/// a tank's width around it: where an enemy meets a player who keeps to the start.
bool AtStart(int row, int col) {
  // The area runs from two cells before the start to two cells after it, in both directions. A
  // tank at row bottom + 2 still meets it, one at bottom + 3 does not.
  return row + kTank > kPlayerStart.top - 2 && row < kPlayerStart.bottom + 3 &&
         col + kTank > kPlayerStart.left - 2 && col < kPlayerStart.right + 3;
}

bool Any(const std::vector<bool>& seen, bool (*where)(int, int)) {
  for (int r = kFieldFirst; r < kSpan; ++r)
    for (int c = kFieldFirst; c < kSpan; ++c)
      if (seen[r * kSpan + c] && where(r, c)) return true;
  return false;
}

void CheckReachable(const StageMap& map, std::vector<MapFault>& faults) {
  // The castle counts as blocked here, so no route leads through it.
  Blocked blocked(map, true);
  for (size_t s = 0; s < kSpawns.size(); ++s) {
    // The same walls, but in enemy steps of two: a spawn point can fail here although the player's
    // one-cell steps would get through.
    const std::vector<bool> seen = Reach(blocked, kSpawns[s], 2);
    const std::string spawn = "enemy spawn point " + std::to_string(s + 1);
    if (!Any(seen, MapChecker::TouchesRing))
      faults.push_back({"castle-reach",
                        spawn + " cannot reach the castle moving as tanks do (two cells a step, "
                                "breaking bricks)",
                        kSpawns[s].top, kSpawns[s].left, 0});
    if (!Any(seen, AtStart))
      faults.push_back({"start-reach",
                        spawn + " cannot reach the player's start moving as tanks do",
                        kSpawns[s].top, kSpawns[s].left, 0});
  }
  // This flood serves two checks: whether the player gets to each spawn point, and below, which
  // open positions stay out of reach.
  const std::vector<bool> seen = Reach(blocked, kPlayerStart);
  for (size_t s = 0; s < kSpawns.size(); ++s)
    if (!seen[kSpawns[s].top * kSpan + kSpawns[s].left])
      faults.push_back({"start-walled-in",
                        "the player's start is walled in: it cannot reach enemy spawn point " +
                            std::to_string(s + 1),
                        kPlayerStart.top, kPlayerStart.left, 0});
  // Room for a tank that the player's tank can never get to: a power-up dropped there is
  // lost, and a tank there would never leave.
  MapFault shut{"shut-in", "a region walled off by steel and water: no tank gets in or out", -1, -1,
                0};
  for (int r = kFieldFirst; r <= kLastPosition; ++r)
    for (int c = kFieldFirst; c <= kLastPosition; ++c) {
      // Open but never reached from the player's start. The first such position gives the fault
      // its place and the others only raise `more`; row -1 means none has been found yet.
      if (seen[r * kSpan + c] || blocked.Footprint(r, c)) continue;
      if (shut.row < 0)
        shut.row = r, shut.col = c;
      else
        ++shut.more;
    }
  if (shut.row >= 0) faults.push_back(shut);
}

/// Brick, steel or water: what stops a shell.
bool Cover(const StageMap& map, int row, int col) {
  const TileKind kind = TileCodes::KindOf(map.At(Layer::Terrain, row, col));
  return kind == TileKind::Brick || kind == TileKind::Steel || kind == TileKind::Water;
}

void CheckFlanks(const StageMap& map, std::vector<MapFault>& faults) {
  for (const bool right : {false, true}) {
    // FlankCover gives a column, or -1 when no column closes the flank.
    if (MapChecker::FlankCover(map, right) >= 0) continue;
    faults.push_back(
        {"flank",
         std::string("the castle's ") + (right ? "right" : "left") +
             " flank is open to the wall: no brick, steel or water in its rows out from the ring",
         (MapChecker::kFlankTop + MapChecker::kFlankBottom) / 2,
         right ? MapChecker::kRightFlankFirst : MapChecker::kLeftFlankLast, 0});
  }
}

}  // namespace

// Only an empty result means that all three layers in `map` are filled; after a fault some may be
// untouched.
std::vector<std::string> MapChecker::CheckText(const std::string& text, StageMap& map) {
  nlohmann::json doc;
  std::string fault;
  if (!MapJson::Parse(text, doc, fault)) return {fault};
  std::vector<std::string> faults;
  static const std::vector<std::pair<const char*, nlohmann::json>> kTop = {
      {"type", "map"},
      {"version", "1.8"},
      {"orientation", "orthogonal"},
      {"renderorder", "right-down"},
      {"width", kMapSize},
      {"height", kMapSize},
      {"tilewidth", 8},
      {"tileheight", 8},
      {"infinite", false},
      {"nextlayerid", 4},
      {"nextobjectid", 1},
      {"compressionlevel", -1},
      {"tilesets", nlohmann::json::parse(R"([{"firstgid":1,"source":"tiles.tsj"}])")}};
  CheckKeys(doc, kTop, "", faults);
  if (!doc.contains("tiledversion") || !doc["tiledversion"].is_string())
    faults.push_back("\"tiledversion\" is missing or not a string");
  // A document that is not an object ends here too, since `contains` is false for it.
  if (!doc.contains("layers") || !doc["layers"].is_array()) {
    faults.push_back("\"layers\" is missing or not an array");
    return faults;
  }
  const nlohmann::json& layers = doc["layers"];
  if (layers.size() != 3)
    faults.push_back("has " + std::to_string(layers.size()) +
                     " layers, expected 3 (Terrain, Tree, RockProtect)");
  // With a wrong number of layers the first three are still checked, so their faults show in the
  // same run.
  for (size_t i = 0; i < std::min<size_t>(layers.size(), 3); ++i)
    CheckLayer(layers[i], static_cast<int>(i), map, faults);
  return faults;
}

std::vector<MapFault> MapChecker::CheckRules(const StageMap& map) {
  FaultLog log;
  for (int l = 0; l < 3; ++l) CheckCodes(map, static_cast<Layer>(l), log);
  CheckReserved(map, log);
  CheckRing(map, log);
  // Any non-zero Terrain code under a tree is a fault. The reason names the kind of ground, so
  // each kind gives one merged fault.
  for (int r = 0; r < kMapSize; ++r)
    for (int c = 0; c < kMapSize; ++c)
      if (map.At(Layer::Tree, r, c) != 0 && map.At(Layer::Terrain, r, c) != 0)
        log.Add("tree",
                "Tree: tree over " +
                    std::string(KindName(TileCodes::KindOf(map.At(Layer::Terrain, r, c)))) +
                    " (trees stand on open ground)",
                r, c);
  // From here on faults are appended as they are, without merging, and follow the cell faults.
  std::vector<MapFault> faults = std::move(log.Faults());
  CheckReachable(map, faults);
  CheckFlanks(map, faults);
  return faults;
}

std::vector<std::string> MapChecker::CheckLayout(const StageMap& map) {
  std::vector<std::string> lines;
  for (const MapFault& fault : CheckRules(map)) lines.push_back(fault.Line());
  return lines;
}

int MapChecker::FlankCover(const StageMap& map, bool right) {
  const int first = right ? kRightFlankFirst : kLeftFlankLast;
  const int last = right ? kRightFlankLast : kLeftFlankFirst;
  const int step = right ? 1 : -1;
  // Integer division picks the upper of the two middle rows: for flank rows 10 to 13 it gives 11,
  // and rows 11 and 12 are tested.
  const int middle = (kFlankTop + kFlankBottom) / 2;
  // Goes from the ring outwards, rightwards or leftwards by `step`, and stops at the first column
  // where both middle rows have cover. Cover in one of the two rows is not enough. The loop ends
  // one step past `last`, so `last` itself is tested.
  for (int c = first; c != last + step; c += step)
    if (Cover(map, middle, c) && Cover(map, middle + 1, c)) return c;
  return -1;
}

std::string MapFault::Line() const {
  std::string line = reason;
  // A negative row marks a fault without a place. With row 4, column 7 and `more` 2 the line ends
  // "at row 4, column 7 (and 2 more cells)".
  if (row >= 0) line += " at " + At(row, col);
  if (more > 0) line += " (and " + std::to_string(more) + " more cells)";
  return line;
}

double MapChecker::Difficulty(const StageMap& map) {
  int hard = 0;
  for (int r = kFieldFirst; r <= kFieldLast; ++r)
    for (int c = kFieldFirst; c <= kFieldLast; ++c) hard += map.Hard(r, c) ? 1 : 0;
  // Without the castle, so the score comes from the tiles alone.
  Blocked blocked(map, false);
  int positions = 0, stopped = 0;
  for (int r = kFieldFirst; r <= kFieldLast - kTank + 1; ++r)
    for (int c = kFieldFirst; c <= kFieldLast - kTank + 1; ++c) {
      ++positions;
      stopped += blocked.Footprint(r, c) ? 1 : 0;
    }
  const int fieldCells = (kFieldLast - kFieldFirst + 1) * (kFieldLast - kFieldFirst + 1);
  // Two shares added, so the score lies between 0 and 2: a tenth of the cells hard and three
  // tenths of the positions stopped give 0.4. Scattered hard cells weigh more than clumped ones,
  // because each lone cell stops every position whose footprint covers it.
  return static_cast<double>(hard) / fieldCells + static_cast<double>(stopped) / positions;
}

int MapChecker::Difference(const StageMap& a, const StageMap& b) {
  int differ = 0;
  for (int r = kFieldFirst; r <= kFieldLast; ++r)
    for (int c = kFieldFirst; c <= kFieldLast; ++c)
      for (int l = 0; l < 3; ++l)
        if (a.At(static_cast<Layer>(l), r, c) != b.At(static_cast<Layer>(l), r, c)) {
          ++differ;
          // A cell counts once, however many of its layers differ.
          break;
        }
  return differ;
}

std::vector<std::string> MapChecker::CheckTrend(const std::vector<double>& difficulty) {
  // With fewer than 40 values the first and last twenty would overlap. For 100 stages the groups
  // are elements 0 to 19 and 80 to 99.
  if (difficulty.size() < 40) return {};
  double first = 0, last = 0;
  for (size_t i = 0; i < 20; ++i) {
    first += difficulty[i] / 20;
    last += difficulty[difficulty.size() - 20 + i] / 20;
  }
  // Equal averages are reported as well; the last group must be strictly harder.
  if (last > first) return {};
  return {"difficulty does not rise: the first 20 stages average " + Fixed(first) +
          ", the last 20 " + Fixed(last)};
}

std::vector<std::string> MapChecker::CheckTileset(const std::string& text) {
  nlohmann::json doc;
  std::string fault;
  if (!MapJson::Parse(text, doc, fault)) return {fault};
  // The sizes agree with each other: 112 / 8 = 14 columns, 32 / 8 = 4 rows, and 14 x 4 = 56 tiles.
  static const std::vector<std::pair<const char*, nlohmann::json>> kKeys = {
      {"type", "tileset"}, {"version", "1.8"}, {"image", "tiles.png"}, {"imagewidth", 112},
      {"imageheight", 32}, {"columns", 14},    {"tilecount", 56},      {"tilewidth", 8},
      {"tileheight", 8},   {"margin", 0},      {"spacing", 0}};
  std::vector<std::string> faults;
  CheckKeys(doc, kKeys, "", faults);
  return faults;
}

std::vector<std::string> MapChecker::CheckFolder(const std::filesystem::path& dir) {
  std::vector<std::string> faults;
  std::string text;
  if (!ReadFile(dir / "tiles.tsj", text))
    faults.push_back("tiles.tsj: missing, unreadable or over 1 MiB");
  else
    for (const std::string& fault : CheckTileset(text)) faults.push_back("tiles.tsj: " + fault);

  std::vector<StageMap> maps(kStageCount);
  std::vector<bool> readable(kStageCount, false);
  std::vector<double> difficulty;
  for (int n = 1; n <= kStageCount; ++n) {
    const std::string name = "Map" + std::to_string(n) + ".json";
    if (!ReadFile(dir / name, text)) {
      faults.push_back(name + ": missing, unreadable or over 1 MiB");
      continue;
    }
    StageMap& map = maps[n - 1];
    std::vector<std::string> found = CheckText(text, map);
    // The layout rules read all three layers, so they wait for a map without text faults. One that
    // then breaks a layout rule still counts as readable and is compared and scored.
    if (found.empty()) {
      found = CheckLayout(map);
      readable[n - 1] = true;
      difficulty.push_back(Difficulty(map));
    }
    for (const std::string& fault : found) faults.push_back(name + ": " + fault);
  }
  // Each pair is compared once, and the fault is put on the map with the higher number.
  for (int a = 0; a < kStageCount; ++a)
    for (int b = a + 1; b < kStageCount; ++b) {
      if (!readable[a] || !readable[b]) continue;
      int differ = Difference(maps[a], maps[b]);
      if (differ < kMinDifference)
        faults.push_back("Map" + std::to_string(b + 1) + ".json: too like Map" +
                         std::to_string(a + 1) + ".json (" + std::to_string(differ) +
                         " cells differ, at least " + std::to_string(kMinDifference) + " needed)");
    }
  // Only with every stage scored does element i belong to stage i + 1; a gap would shift the two
  // groups.
  if (difficulty.size() == static_cast<size_t>(kStageCount))
    for (const std::string& fault : CheckTrend(difficulty)) faults.push_back("maps: " + fault);
  return faults;
}

bool MapChecker::TouchesRing(int row, int col) {
  for (int r = row - 1; r <= row + kTank; ++r)
    for (int c = col - 1; c <= col + kTank; ++c) {
      // The loops cover the footprint and a frame one cell wide around it. The frame's four
      // corners are left out, since a ring cell there meets the tank only diagonally.
      bool corner = (r == row - 1 || r == row + kTank) && (c == col - 1 || c == col + kTank);
      if (!corner && OnCastleRing(r, c)) return true;
    }
  return false;
}

bool MapChecker::ReadFile(const std::filesystem::path& path, std::string& text) {
  std::error_code error;
  // The size is asked before reading, so a file over the limit is never loaded. The `error`
  // overload reports a missing file without throwing.
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > MapJson::kMaxBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  // An empty file returns true with an empty text: copying no characters marks only `all` as
  // failed, not `in`.
  return !in.bad();
}

}  // namespace bf::maps
