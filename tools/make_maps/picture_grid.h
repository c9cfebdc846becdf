#pragma once
// A stage drawn in pictures: 26 x 26 squares of 2 x 2 cells covering the field, one letter each.

#include <array>
#include <string>
#include <vector>

#include "maps/map_checker.h"

namespace bf::maps {

/// Letters: '.' open ground, 'B' brick, 'S' steel, 'W' water, 'T' trees on open ground,
/// 'b' / 'q' the top / bottom half of a brick, '[' / ']' its left / right half,
/// 'C' the castle and 'P' the player's start (both open ground in the map).
class PictureGrid {
 public:
  static constexpr int kSize = 26;

  PictureGrid() { rows_.fill(std::string(kSize, '.')); }
  /// Rows of 26 letters, or of 13 for the left half of a mirror-symmetric stage.
  explicit PictureGrid(const std::vector<std::string>& sketch);

  char Get(int row, int col) const { return rows_[row][col]; }
  void Set(int row, int col, char letter) {
    if (row >= 0 && row < kSize && col >= 0 && col < kSize) rows_[row][col] = letter;
  }
  void Fill(int top, int left, int bottom, int right, char letter);
  /// Copies the left half onto the right, turning half bricks to face the other way.
  void MirrorLeftToRight();
  /// Writes the places every stage shares: free spawn points and player's start, the castle
  /// and its brick ring.
  void StampFixed();
  /// Brick cover in the castle's rows on both flanks, `distance` pictures out from the ring
  /// on the right and from the player's start on the left (0: right beside them), `width`
  /// pictures wide.
  void StampFlankCover(int distance, int width);
  /// The three layers; the castle ring also gets its steel in RockProtect.
  StageMap ToStageMap() const;

  /// The picture holding field cell (row, col).
  static int PictureOf(int cell) { return (cell - kFieldFirst) / 2; }
  static char Mirrored(char letter);

 private:
  std::array<std::string, kSize> rows_;
};

}  // namespace bf::maps
