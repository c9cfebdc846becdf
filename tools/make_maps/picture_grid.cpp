/*
 * Holds a stage as letters, one per picture, and turns them into the cell layers of a StageMap.
 * Drawing and stamping overwrite letters in place, so the last call wins: stamps belong after the
 * drawing and mirroring they must survive. Letters gain their meaning only in ToStageMap, which
 * leaves the grid unchanged and can be called again between edits, as SealPockets does.
 */
#include "picture_grid.h"

#include <algorithm>
#include <stdexcept>

namespace bf::maps {

// Delegating to the default constructor first fills each row with 26 dots, so the half-row branch
// can write by index. Letters are not checked here; an unknown one throws later, in ToStageMap.
PictureGrid::PictureGrid(const std::vector<std::string>& sketch) : PictureGrid() {
  if (sketch.size() != kSize) throw std::invalid_argument("a sketch needs 26 rows");
  for (int r = 0; r < kSize; ++r) {
    const std::string& row = sketch[r];
    if (row.size() == kSize) {
      rows_[r] = row;
    } else if (row.size() == kSize / 2) {
      for (int c = 0; c < kSize / 2; ++c) {
        rows_[r][c] = row[c];
        // Column 0 lands on 25 and column 12 on 13, so the halves meet without a shared middle
        // column.
        rows_[r][kSize - 1 - c] = Mirrored(row[c]);
      }
    } else {
      throw std::invalid_argument("sketch row " + std::to_string(r) + " is neither 26 nor 13 wide");
    }
  }
}

char PictureGrid::Mirrored(char letter) {
  if (letter == '[') return ']';
  if (letter == ']') return '[';
  return letter;
}

// Both ends are inclusive. Set drops squares outside the grid, so a shape may overrun the edge.
void PictureGrid::Fill(int top, int left, int bottom, int right, char letter) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) Set(r, c, letter);
}

void PictureGrid::MirrorLeftToRight() {
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize / 2; ++c) rows_[r][kSize - 1 - c] = Mirrored(rows_[r][c]);
}

void PictureGrid::StampFixed() {
  for (const CellRect& spawn : kSpawns)
    Fill(PictureOf(spawn.top), PictureOf(spawn.left), PictureOf(spawn.bottom),
         PictureOf(spawn.right), '.');
  Fill(PictureOf(kPlayerStart.top), PictureOf(kPlayerStart.left), PictureOf(kPlayerStart.bottom),
       PictureOf(kPlayerStart.right), 'P');
  Fill(PictureOf(kCastleRingBox.top), PictureOf(kCastleRingBox.left),
       PictureOf(kCastleRingBox.bottom), PictureOf(kCastleRingBox.right), 'B');
  // Must follow the ring: the box above is filled solid, and this cuts the castle out of its
  // middle.
  Fill(PictureOf(kCastle.top), PictureOf(kCastle.left), PictureOf(kCastle.bottom),
       PictureOf(kCastle.right), 'C');
}

void PictureGrid::StampFlankCover(int distance, int width) {
  // Pictures 24 and 25 hold the castle's rows; the ring ends at picture 14, the player's
  // start begins at picture 9.
  const int top = PictureOf(MapChecker::kFlankTop), bottom = PictureOf(MapChecker::kFlankBottom);
  const int right = PictureOf(MapChecker::kRightFlankFirst) + 1 + distance;
  // With the start at picture 9, distance 2 and width 2 give left = 5, and bricks on pictures 4
  // and 5.
  const int left = PictureOf(kPlayerStart.left) - 2 - distance;
  // Clamping keeps cover pushed past the edge as a single column there, where Set alone would drop
  // it.
  Fill(top, std::min(right, kSize - 1), bottom, std::min(right + width - 1, kSize - 1), 'B');
  Fill(top, std::max(left - width + 1, 0), bottom, std::max(left, 0), 'B');
}

StageMap PictureGrid::ToStageMap() const {
  StageMap map;
  for (int pr = 0; pr < kSize; ++pr)
    for (int pc = 0; pc < kSize; ++pc) {
      const int top = kFieldFirst + 2 * pr, left = kFieldFirst + 2 * pc;
      for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc) {
          const int r = top + dr, c = left + dc;
          switch (rows_[pr][pc]) {
            case 'B':
              map.At(Layer::Terrain, r, c) = TileCodes::Code(TileKind::Brick, r, c);
              break;
            case 'b':
            case 'q':
              // True for the top row of 'b' (both sides true) and the bottom row of 'q' (both
              // false).
              if ((dr == 0) == (rows_[pr][pc] == 'b'))
                map.At(Layer::Terrain, r, c) = TileCodes::Code(TileKind::Brick, r, c);
              break;
            case '[':
            case ']':
              if ((dc == 0) == (rows_[pr][pc] == '['))
                map.At(Layer::Terrain, r, c) = TileCodes::Code(TileKind::Brick, r, c);
              break;
            case 'S':
              map.At(Layer::Terrain, r, c) = TileCodes::Code(TileKind::Steel, r, c);
              break;
            case 'W':
              map.At(Layer::Terrain, r, c) = TileCodes::Code(TileKind::Water, r, c);
              break;
            case 'T':
              map.At(Layer::Tree, r, c) = TileCodes::Code(TileKind::Tree, r, c);
              break;
            case '.':
            case 'C':
            case 'P':
              break;
            default:
              throw std::invalid_argument(std::string("unknown sketch letter '") + rows_[pr][pc] +
                                          "'");
          }
          // Runs for each cell whatever its letter, so the protective steel does not depend on the
          // drawing.
          if (OnCastleRing(r, c))
            map.At(Layer::RockProtect, r, c) = TileCodes::Code(TileKind::Steel, r, c);
        }
    }
  return map;
}

}  // namespace bf::maps
