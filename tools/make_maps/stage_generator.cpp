#include "stage_generator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <stdexcept>

#include "hand_stages.h"

namespace bf::maps {
namespace {

constexpr int kN = PictureGrid::kSize;
constexpr int kHalf = kN / 2;  // columns 0..12 are drawn, 13..25 mirror them
constexpr int kLowest = 21;    // themes leave the rows below to the castle's surroundings

bool Open(char letter) {
  return letter == '.';
}

}  // namespace

StageGenerator::StageGenerator(int stage, int attempt)
    : rng_(static_cast<uint32_t>(stage) * 7919u + static_cast<uint32_t>(attempt) * 104729u +
           20261223u),
      theme_(Theme::Mirror),
      hardness_(static_cast<double>(stage - kHandStageCount - 1) /
                (kStageCount - kHandStageCount - 1)),
      stage_(stage) {
  if (stage <= kHandStageCount || stage > kStageCount)
    throw std::out_of_range("stage " + std::to_string(stage) + " is not a generated stage");
  theme_ = ThemeOf(stage);
  // Twenty basic tanks: the map carries the stage.
  if (theme_ == Theme::Gauntlet) hardness_ = 1;
}

StageGenerator::Theme StageGenerator::ThemeOf(int stage) {
  static const std::vector<Theme> order = [] {
    // Rounds of all eight themes, each round shuffled; a round never opens with the theme the
    // last one closed on, and the maze, the hardest, waits for the second round.
    std::mt19937 rng(20261225u);
    std::vector<Theme> out;
    while (static_cast<int>(out.size()) < kStageCount - kHandStageCount) {
      std::vector<Theme> round;
      round.reserve(kMixedThemes);
      for (int t = 0; t < kMixedThemes; ++t) round.push_back(static_cast<Theme>(t));
      std::shuffle(round.begin(), round.end(), rng);
      if (!out.empty() && round.front() == out.back()) std::swap(round.front(), round.back());
      if (out.empty()) std::erase(round, Theme::Maze);
      out.insert(out.end(), round.begin(), round.end());
    }
    return out;
  }();
  if (stage >= 51 && stage <= 55) return Theme::Gauntlet;
  return order[static_cast<std::size_t>(stage - kHandStageCount - 1)];
}

std::string StageGenerator::ThemeName(Theme theme) {
  switch (theme) {
    case Theme::Mirror:
      return "mirror";
    case Theme::Islands:
      return "islands";
    case Theme::Rivers:
      return "rivers";
    case Theme::Fortresses:
      return "fortresses";
    case Theme::Maze:
      return "maze";
    case Theme::Trenches:
      return "trenches";
    case Theme::Village:
      return "village";
    case Theme::Stairs:
      return "stairs";
    case Theme::Gauntlet:
      return "gauntlet";
  }
  return "?";
}

char StageGenerator::Wall(double steelBias) {
  return Chance(0.06 + 0.5 * hardness_ + steelBias) ? 'S' : 'B';
}

PictureGrid StageGenerator::Make() {
  PictureGrid grid;
  switch (theme_) {
    case Theme::Mirror:
      DrawMirror(grid);
      break;
    case Theme::Islands:
      DrawIslands(grid);
      break;
    case Theme::Rivers:
      DrawRivers(grid);
      break;
    case Theme::Fortresses:
      DrawFortresses(grid);
      break;
    case Theme::Maze:
      DrawMaze(grid);
      break;
    case Theme::Trenches:
      DrawTrenches(grid);
      break;
    case Theme::Village:
      DrawVillage(grid);
      break;
    case Theme::Stairs:
      DrawStairs(grid);
      break;
    case Theme::Gauntlet:
      DrawGauntlet(grid);
      break;
  }
  if (symmetric_) grid.MirrorLeftToRight();
  // The last ten stages open the middle way from the top down to the castle.
  if (stage_ > kStageCount - 10) {
    const int middle = PictureGrid::PictureOf(kSpawns[1].left);
    grid.Fill(0, middle, PictureGrid::PictureOf(kCastleRingBox.top) - 1, middle + 1, '.');
  }
  grid.StampFixed();
  StampCover(grid);
  Join(grid);
  SealPockets(grid);
  return grid;
}

void StageGenerator::StampCover(PictureGrid& grid) {
  // Half the castle losses came from an open lane beside the ring: early stages close it
  // right there, later ones farther out and thinner.
  const int distance = static_cast<int>(std::lround(hardness_ * Between(2, 6)));
  // Stairs lead tanks down to the castle: they keep the wide cover to the end.
  const int width = hardness_ < 0.35 || theme_ == Theme::Stairs ? 2 : 1;
  grid.StampFlankCover(distance, width);
}

void StageGenerator::SealPockets(PictureGrid& grid) {
  for (int round = 0; round < 200; ++round) {
    const StageMap map = grid.ToStageMap();
    const MapFault* pocket = nullptr;
    const std::vector<MapFault> faults = MapChecker::CheckRules(map);
    for (const MapFault& f : faults)
      if (f.rule == "shut-in") pocket = &f;
    if (!pocket) return;
    for (int r = pocket->row; r < pocket->row + kTank; ++r)
      for (int c = pocket->col; c < pocket->col + kTank; ++c) {
        if (map.Hard(r, c)) continue;
        grid.Set(PictureGrid::PictureOf(r), PictureGrid::PictureOf(c), 'S');
      }
  }
}

// Long walls across the field with gaps a tank wide; later walls carry steel and fewer gaps.
void StageGenerator::DrawTrenches(PictureGrid& grid) {
  symmetric_ = Chance(0.6);
  const int width = symmetric_ ? kHalf : kN;
  const int spacing = Between(3, 5);
  for (int row = 3 + Below(2); row <= kLowest - 1; row += spacing) {
    const bool thick = Chance(0.3);
    for (int c = 0; c < width; ++c) {
      grid.Set(row, c, Chance(0.25 * hardness_) ? 'S' : 'B');
      if (thick) grid.Set(row + 1, c, Chance(0.1) ? 'T' : 'q');
    }
    const int gaps = std::max(1, 4 - static_cast<int>(std::lround(3 * hardness_))) + Below(2);
    for (int g = 0; g < gaps; ++g) {
      const int c = Between(0, width - 2);
      grid.Fill(row, c, thick ? row + 1 : row, c + 1, Chance(0.3) ? 'T' : '.');
    }
    if (Chance(0.4)) grid.Set(row - 1, Between(0, width - 1), 'T');
  }
}

// Huts, hedges and groves on open ground, with a well of water here and there.
void StageGenerator::DrawVillage(PictureGrid& grid) {
  symmetric_ = Chance(0.5);
  const int width = symmetric_ ? kHalf : kN;
  const int groves = 2 + Below(4);
  for (int g = 0; g < groves; ++g) {
    const int r = Between(2, kLowest - 3), c = Between(0, width - 3);
    grid.Fill(r, c, r + Between(1, 2), c + Between(1, 2), 'T');
  }
  const int wells = Below(2) + static_cast<int>(std::lround(3 * hardness_));
  for (int w = 0; w < wells; ++w) {
    const int r = Between(3, kLowest - 2), c = Between(0, width - 2);
    grid.Fill(r, c, r + Below(2), c + Below(2), Chance(0.3 + 0.3 * hardness_) ? 'S' : 'W');
  }
  ScatterBricks(grid, (symmetric_ ? 9 : 18) + Below(6), 2, kLowest, width - 1);
}

// Diagonal bands of blocks meeting in a V over the castle, like stairs down to it.
void StageGenerator::DrawStairs(PictureGrid& grid) {
  symmetric_ = true;
  const int bands = 2 + Below(2);
  const int size = Between(1, 2);
  const int rise = Between(1, 2);
  for (int b = 0; b < bands; ++b) {
    const int startRow = 2 + b * Between(5, 7);
    for (int k = 0, c = Below(2); c < kHalf - 1; ++k, c += size + 1) {
      const int r = startRow + k * rise;
      if (r + size - 1 > kLowest) break;
      if (Chance(0.15)) continue;
      const char wall = Chance(0.15 + 0.2 * hardness_) ? 'W' : Wall();
      grid.Fill(r, c, r + size - 1, c + size - 1, Chance(0.1) ? 'T' : wall);
    }
  }
  ScatterBricks(grid, 2 + Below(3), 2, kLowest, kHalf - 1);
}

// A steel corridor straight down from the middle spawn to the castle: a tank that enters it
// can only face the castle or turn back, and the player must meet it at the corridor's mouth.
// Side alleys from the outer spawns lead down to the castle's rows.
void StageGenerator::DrawGauntlet(PictureGrid& grid) {
  symmetric_ = true;
  DrawLattice(grid, kHalf, 0.2);
  const int first = PictureGrid::PictureOf(kSpawns[1].left);  // picture 12
  // The corridor: pictures 12-13 open, walls on 11 and 14 (the mirror makes 14).
  for (int r = 2; r <= kLowest + 1; ++r) {
    grid.Set(r, first, '.');
    grid.Set(r, first - 1, 'S');
  }
  const int plugs = Below(2);
  for (int p = 0; p < plugs; ++p) grid.Set(Between(4, kLowest - 2), first, 'q');
  // An outer alley, open all the way down.
  const int alley = Between(1, 4);
  for (int r = 2; r < PictureGrid::kSize - 2; ++r) grid.Fill(r, alley, r, alley + 1, '.');
}

// Blocks on a lattice with lanes a tank wide between them; later stages close some lanes
// with steel or water links between two blocks.
void StageGenerator::DrawMirror(PictureGrid& grid) {
  const Lattice lattice = DrawLattice(grid, kHalf, 0.12);
  const int links = static_cast<int>(std::lround(10 * hardness_));
  for (int i = 0; i < links; ++i) {
    const int band = Below(lattice.bands), top = 2 + band * lattice.step;
    const int left = lattice.Left(band, Below(lattice.columns)) + lattice.size;
    const char letter = Chance(0.35) ? 'W' : 'S';
    if (Chance(0.5))
      grid.Fill(top, left, top + lattice.size - 1, left + 1, letter);
    else
      grid.Fill(top + lattice.size, left - lattice.size, top + lattice.size + 1, left - 1, letter);
  }
  for (int c : {Between(2, 7), Between(2, 7)}) grid.Fill(kLowest, c, kLowest, c + 1, 'q');
}

StageGenerator::Lattice StageGenerator::DrawLattice(PictureGrid& grid, int width, double skip) {
  Lattice lattice;
  lattice.size = Between(2, 4);
  lattice.step = lattice.size + 2;
  lattice.shift = Chance(0.5) ? lattice.step / 2 : 0;
  lattice.bands = (kLowest - 2 + 2) / lattice.step;
  lattice.columns = (width - 2 + 2) / lattice.step + 1;
  const int motifs[3] = {Below(6), Below(6), Below(6)};
  for (int band = 0; band < lattice.bands; ++band)
    for (int k = 0; k <= lattice.columns; ++k) {
      const int left = lattice.Left(band, k);
      if (left + lattice.size <= 0 || left >= width || Chance(skip)) continue;
      DrawBlock(grid, 2 + band * lattice.step, left, lattice.size, width, motifs[Below(3)]);
    }
  return lattice;
}

void StageGenerator::DrawBlock(PictureGrid& grid, int top, int left, int size, int width,
                               int motif) {
  char material = Wall();
  if (Chance(0.05 + 0.25 * hardness_)) material = 'W';
  if (Chance(0.1)) material = 'T';
  const int bottom = top + size - 1, right = left + size - 1;
  auto edge = [&](int r, int c) { return r == top || r == bottom || c == left || c == right; };
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      if (c < 0 || c >= width) continue;
      const bool corner = (r == top || r == bottom) && (c == left || c == right);
      const bool middle = size == 2 || (r - top == size / 2 || r - top == (size - 1) / 2) ||
                          (c - left == size / 2 || c - left == (size - 1) / 2);
      char letter = '.';
      switch (motif) {
        case 0:
          letter = material;
          break;
        case 1:
          letter = edge(r, c) || size == 2 ? material : (material == 'T' ? '.' : 'T');
          break;
        case 2:
          letter = corner ? material : (size > 2 && !edge(r, c) ? 'T' : '.');
          break;
        case 3:
          letter = middle ? material : '.';
          break;
        case 4:
          letter = (r - top) % 2 == 0 ? 'b' : 'q';
          break;
        default:
          letter = edge(r, c) ? 'B' : (size > 2 ? Wall(0.4) : 'B');
          break;
      }
      grid.Set(r, c, letter);
    }
}

// Ponds with islands in them, trees along their shores, brick huts on the land between.
void StageGenerator::DrawIslands(PictureGrid& grid) {
  symmetric_ = Chance(0.5);
  const int width = symmetric_ ? kHalf : kN;
  const int ponds = 2 + Below(2) + static_cast<int>(std::lround(4 * hardness_));
  for (int p = 0; p < ponds; ++p) {
    const double cy = Between(4, 18), cx = Between(1, width - 2);
    const double ry = Between(1, 2 + std::lround(hardness_)) + 0.5;
    const double rx = Between(2, 2 + std::lround(3 * hardness_)) + 0.5;
    for (int r = 2; r <= kLowest; ++r)
      for (int c = 0; c < width; ++c) {
        double dy = (r - cy) / ry, dx = (c - cx) / rx;
        if (dy * dy + dx * dx <= 1.0) grid.Set(r, c, 'W');
      }
    if (rx >= 3 && ry >= 2.5) {
      char island = Chance(0.5) ? 'T' : Wall(0.2);
      grid.Fill(static_cast<int>(cy), static_cast<int>(cx), static_cast<int>(cy),
                static_cast<int>(cx) + (Chance(0.5) ? 1 : 0), island);
    }
  }
  for (int r = 1; r <= kLowest + 1; ++r)
    for (int c = 0; c < width; ++c) {
      if (!Open(grid.Get(r, c))) continue;
      bool shore = false;
      for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        int rr = r + dr, cc = c + dc;
        shore = shore || (rr >= 0 && rr < kN && cc >= 0 && cc < kN && grid.Get(rr, cc) == 'W');
      }
      if (shore && Chance(0.3)) grid.Set(r, c, 'T');
    }
  ScatterBricks(grid, (symmetric_ ? 6 : 12) + Below(5), 2, kLowest, width - 1);
}

// One to three rivers across a field of blocks, with open banks and fewer bridges on later
// stages, their ends guarded by trees or steel.
void StageGenerator::DrawRivers(PictureGrid& grid) {
  symmetric_ = Chance(0.5);
  DrawLattice(grid, symmetric_ ? kHalf : kN, 0.3);
  const int rivers = 1 + (hardness_ > 0.4 ? 1 : 0) + (hardness_ > 0.8 && Chance(0.5) ? 1 : 0);
  for (int i = 0; i < rivers; ++i) {
    const int base = rivers == 1 ? Between(8, 13) : 3 + i * (17 / rivers) + Below(3);
    const int thick = Chance(0.4 * hardness_) ? 3 : 2;
    std::vector<int> top(kN), bottom(kN);
    int y = base, before = base;
    for (int x = 0; x < kN; ++x) {
      if (x > 0 && x % 4 == 0) y = std::clamp(y + Between(-1, 1), 3, kLowest - thick);
      top[x] = std::min(y, before);
      bottom[x] = std::max(y, before) + thick - 1;
      before = y;
      grid.Fill(top[x] - 1, x, bottom[x] + 1, x, '.');
      grid.Fill(top[x], x, bottom[x], x, 'W');
    }
    for (int x = 0; x < kN; ++x) {
      if (Chance(0.35) && Open(grid.Get(top[x] - 1, x))) grid.Set(top[x] - 1, x, 'T');
      if (Chance(0.35) && bottom[x] + 1 <= kLowest && Open(grid.Get(bottom[x] + 1, x)))
        grid.Set(bottom[x] + 1, x, 'T');
    }
    // A symmetric river gets each bridge twice.
    const int total = std::max(1, 3 - static_cast<int>(std::lround(2 * hardness_)));
    const int bridges = symmetric_ ? std::max(1, total / 2) : total;
    const int span = symmetric_ ? kHalf - 2 : kN - 3;
    for (int b = 0; b < bridges; ++b) {
      const int x = Between(1, span);
      for (int c = x; c <= x + 1; ++c) grid.Fill(top[c] - 1, c, bottom[c] + 1, c, '.');
      const char post = Chance(hardness_) ? 'S' : 'T';
      for (int c : {x - 1, x + 2})
        if (grid.Get(top[c], c) == 'W') {
          grid.Set(top[c] - 1, c, post);
          grid.Set(bottom[c] + 1, c, post);
        }
    }
  }
}

// A keep around the castle and small forts with gates; later forts have steel corners and
// fewer gates.
void StageGenerator::DrawFortresses(PictureGrid& grid) {
  symmetric_ = true;
  const int keepTop = Between(17, 19), keepLeft = Between(5, 7);
  for (int c = keepLeft; c < kHalf; ++c) grid.Set(keepTop, c, Wall(0.1));
  for (int r = keepTop; r < kN; ++r) grid.Set(r, keepLeft, Wall(0.1));
  grid.Set(keepTop, keepLeft, Chance(0.4 + 0.4 * hardness_) ? 'S' : 'B');
  const int gate = Between(keepLeft + 1, kHalf - 2);
  grid.Fill(keepTop, gate, keepTop, gate + 1, Chance(0.5) ? '.' : 'q');
  const int side = Between(keepTop + 1, kN - 2);
  grid.Fill(side, keepLeft, side + 1, keepLeft, Chance(0.5) ? '.' : '[');

  const int fortBottom = Between(6, 8);
  DrawFort(grid, 2, Between(2, 3), fortBottom, Between(7, 9));
  const int middleTop = fortBottom + 2 + Below(2);
  DrawFort(grid, middleTop, Between(0, 2), std::min(middleTop + Between(4, 5), keepTop - 2),
           Between(6, 8));
  if (Chance(0.6)) DrawFort(grid, Between(8, 10), Between(9, 10), Between(13, 15), kHalf + 1);
  ScatterBricks(grid, 3 + Below(3), 2, kLowest, kHalf - 1);
}

void StageGenerator::DrawFort(PictureGrid& grid, int top, int left, int bottom, int right) {
  const char wall = Wall();
  const char corner = Chance(0.3 + 0.6 * hardness_) ? 'S' : wall;
  const char inside = Chance(0.4) ? 'T' : '.';
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      const bool rowEdge = r == top || r == bottom, colEdge = c == left || c == right;
      grid.Set(r, c, rowEdge && colEdge ? corner : (rowEdge || colEdge ? wall : inside));
    }
  if (Chance(0.4) && bottom - top >= 4 && right - left >= 4) {
    const int cr = (top + bottom) / 2, cc = (left + right) / 2;
    grid.Fill(cr, cc, cr, cc + (right - left >= 5 ? 1 : 0), Chance(0.5) ? 'S' : 'B');
  }
  // One gate made late forts traps that stalled battles past ten minutes.
  const int gates = std::max(2, 3 - static_cast<int>(std::lround(2 * hardness_)));
  for (int g = 0; g < gates; ++g) {
    const int wallSide = Below(4);
    const bool open = Chance(0.5);
    if (wallSide < 2) {
      const int r = wallSide == 0 ? top : bottom, c = Between(left + 1, right - 2);
      grid.Fill(r, c, r, c + 1, open ? '.' : (wallSide == 0 ? 'q' : 'b'));
    } else {
      const int c = wallSide == 2 ? left : right, r = Between(top + 1, bottom - 2);
      grid.Fill(r, c, r + 1, c, open ? '.' : (wallSide == 2 ? ']' : '['));
    }
  }
}

// Small brick pieces on open ground, each with open ground around it so they read as huts
// and hedges rather than noise.
void StageGenerator::ScatterBricks(PictureGrid& grid, int count, int top, int bottom, int right) {
  static const std::vector<std::vector<std::string>> kShapes = {
      {"BB", "BB"}, {"BBB"}, {"[", "["}, {"BBB", "BTB", "BBB"}, {"BB", "B."}, {"bbb", "qqq"}};
  for (int placed = 0, tries = 0; placed < count && tries < 40 * count; ++tries) {
    const std::vector<std::string>& shape = kShapes[Below(static_cast<int>(kShapes.size()))];
    const int h = static_cast<int>(shape.size()), w = static_cast<int>(shape[0].size());
    const int r = Between(top, bottom - h + 1), c = Between(0, right - w + 1);
    bool free = true;
    for (int rr = r - 1; rr <= r + h; ++rr)
      for (int cc = c - 1; cc <= c + w; ++cc)
        free = free && (rr < 0 || cc < 0 || rr >= kN || cc >= kN || Open(grid.Get(rr, cc)));
    if (!free) continue;
    for (int dr = 0; dr < h; ++dr)
      for (int dc = 0; dc < w; ++dc) grid.Set(r + dr, c + dc, shape[dr][dc]);
    ++placed;
  }
}

// Nine by nine rooms of a tank's size with walls one picture thick, so the walls fall exactly
// on the castle ring; earlier stages open extra doors, later ones wall with steel and water.
void StageGenerator::DrawMaze(PictureGrid& grid) {
  symmetric_ = Chance(0.4);
  constexpr int kRooms = 9;
  bool right[kRooms][kRooms], down[kRooms][kRooms], seen[kRooms][kRooms] = {};
  for (int i = 0; i < kRooms; ++i)
    for (int j = 0; j < kRooms; ++j) right[i][j] = down[i][j] = true;
  std::vector<std::pair<int, int>> stack = {{0, 0}};
  seen[0][0] = true;
  while (!stack.empty()) {
    auto [i, j] = stack.back();
    std::vector<int> ways;
    if (i > 0 && !seen[i - 1][j]) ways.push_back(0);
    if (i < kRooms - 1 && !seen[i + 1][j]) ways.push_back(1);
    if (j > 0 && !seen[i][j - 1]) ways.push_back(2);
    if (j < kRooms - 1 && !seen[i][j + 1]) ways.push_back(3);
    if (ways.empty()) {
      stack.pop_back();
      continue;
    }
    int way = ways[Below(static_cast<int>(ways.size()))];
    int ni = i + (way == 1) - (way == 0), nj = j + (way == 3) - (way == 2);
    if (way == 0) down[ni][nj] = false;
    if (way == 1) down[i][j] = false;
    if (way == 2) right[ni][nj] = false;
    if (way == 3) right[i][j] = false;
    seen[ni][nj] = true;
    stack.push_back({ni, nj});
  }
  // A perfect maze stalls a battle: tanks wander its dead ends for minutes.
  const double doors = 0.15 + 0.2 * (1 - hardness_);
  // Walls run in materials: a segment mostly keeps the one before it.
  char last = 'B';
  auto segment = [&](bool vertical) {
    if (Chance(0.3)) {
      last = Wall();
      if (Chance(0.05 + 0.2 * hardness_)) last = 'W';
    }
    if (last == 'B' && Chance(0.15 * (1 - hardness_))) return vertical ? '[' : 'b';
    return last;
  };
  for (int i = 0; i < kRooms; ++i)
    for (int j = 0; j < kRooms; ++j) {
      const int r = 3 * i, c = 3 * j;
      if (j < kRooms - 1 && right[i][j] && !Chance(doors))
        grid.Fill(r, c + 2, r + 1, c + 2, segment(true));
      if (i < kRooms - 1 && down[i][j] && !Chance(doors))
        grid.Fill(r + 2, c, r + 2, c + 1, segment(false));
      if (Chance(0.06)) grid.Fill(r, c, r + 1, c + 1, 'T');
    }
  // A post joins the walls that meet on it and takes the hardest of their materials.
  for (int i = 0; i + 1 < kRooms; ++i)
    for (int j = 0; j + 1 < kRooms; ++j) {
      const int r = 3 * i + 2, c = 3 * j + 2;
      char post = '.';
      for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const char next = grid.Get(r + dr, c + dc);
        if (next == 'S' || next == 'W') post = 'S';
        if (post == '.' && next != '.' && next != 'T') post = 'B';
      }
      grid.Set(r, c, post);
    }
}

void StageGenerator::Join(PictureGrid& grid) const {
  constexpr int kSpan = kFieldLast - kTank + 2;
  constexpr int kDear = 1000;
  auto soften = [&](int row, int col) {
    const int pr = PictureGrid::PictureOf(row), pc = PictureGrid::PictureOf(col);
    for (int c : {pc, symmetric_ ? kN - 1 - pc : pc}) {
      char letter = grid.Get(pr, c);
      if (letter == 'S') grid.Set(pr, c, 'B');
      if (letter == 'W') grid.Set(pr, c, '.');
    }
  };
  // The way from a start to the first position `goal` accepts, softened where it is hard.
  auto join = [&](const CellRect& start, const std::function<bool(int, int)>& goal) {
    const StageMap map = grid.ToStageMap();
    std::vector<int> sum((kMapSize + 1) * (kMapSize + 1), 0), castle = sum;
    auto at = [](std::vector<int>& s, int r, int c) -> int& { return s[r * (kMapSize + 1) + c]; };
    for (int r = 0; r < kMapSize; ++r)
      for (int c = 0; c < kMapSize; ++c) {
        at(sum, r + 1, c + 1) =
            (map.Hard(r, c) ? 1 : 0) + at(sum, r, c + 1) + at(sum, r + 1, c) - at(sum, r, c);
        at(castle, r + 1, c + 1) = (kCastle.Contains(r, c) ? 1 : 0) + at(castle, r, c + 1) +
                                   at(castle, r + 1, c) - at(castle, r, c);
      }
    auto count = [&](std::vector<int>& s, int r, int c) {
      return at(s, r + kTank, c + kTank) - at(s, r, c + kTank) - at(s, r + kTank, c) + at(s, r, c);
    };
    std::vector<int> cost(kSpan * kSpan, INT32_MAX), from(kSpan * kSpan, -1);
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const int first = start.top * kSpan + start.left;
    cost[first] = 0;
    open.push({0, first});
    int end = -1;
    while (!open.empty()) {
      auto [d, at0] = open.top();
      open.pop();
      if (d > cost[at0]) continue;
      if (goal(at0 / kSpan, at0 % kSpan)) {
        end = at0;
        break;
      }
      for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        const int r = at0 / kSpan + dr, c = at0 % kSpan + dc;
        if (r < kFieldFirst || c < kFieldFirst || r >= kSpan || c >= kSpan) continue;
        if (count(castle, r, c) > 0) continue;
        const int next = r * kSpan + c, step = d + 1 + kDear * count(sum, r, c);
        if (step < cost[next]) {
          cost[next] = step;
          from[next] = at0;
          open.push({step, next});
        }
      }
    }
    if (end < 0) throw std::logic_error("no way to the goal even through steel");
    for (int at0 = end; at0 >= 0; at0 = from[at0])
      for (int r = at0 / kSpan; r < at0 / kSpan + kTank; ++r)
        for (int c = at0 % kSpan; c < at0 % kSpan + kTank; ++c)
          if (map.Hard(r, c)) soften(r, c);
  };
  for (const CellRect& spawn : kSpawns) join(spawn, MapChecker::TouchesRing);
  for (const CellRect& spawn : kSpawns)
    join(kPlayerStart, [&](int r, int c) { return r == spawn.top && c == spawn.left; });
}

}  // namespace bf::maps
