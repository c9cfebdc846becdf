#pragma once
// The stages after the hand-drawn ones: each is one of eight themes, in a seeded order rather
// than by stage number, drawn from a seeded random generator with more steel, more water,
// fewer ways through and less cover beside the castle as the stage number grows.

#include <cstdint>
#include <random>
#include <string>

#include "picture_grid.h"

namespace bf::maps {

class StageGenerator {
 public:
  enum class Theme {
    Mirror,
    Islands,
    Rivers,
    Fortresses,
    Maze,
    Trenches,
    Village,
    Stairs,
    Gauntlet,  ///< stages 51-55 only: their rosters are gentle, their map is not
  };
  static constexpr int kMixedThemes = 8;  // all but the gauntlet

  /// The theme of generated stage `stage`.
  static Theme ThemeOf(int stage);

  /// `stage` from kHandStageCount + 1 to 100; another `attempt` gives another design.
  StageGenerator(int stage, int attempt);

  /// The stage's design, with the shared places stamped on and every spawn point and the
  /// player's start joined to the castle.
  PictureGrid Make();

  Theme theme() const { return theme_; }
  /// Fills with steel every place a tank fits but the player's tank cannot reach.
  static void SealPockets(PictureGrid& grid);
  static std::string ThemeName(Theme theme);

 private:
  int Below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Chance(double p) { return static_cast<double>(rng_() % 10000) < p * 10000; }
  /// A wall picture: steel more often on later stages, brick otherwise.
  char Wall(double steelBias = 0);

  void DrawMirror(PictureGrid& grid);
  void DrawIslands(PictureGrid& grid);
  void DrawRivers(PictureGrid& grid);
  void DrawFortresses(PictureGrid& grid);
  void DrawMaze(PictureGrid& grid);
  void DrawTrenches(PictureGrid& grid);
  void DrawVillage(PictureGrid& grid);
  void DrawStairs(PictureGrid& grid);
  void DrawGauntlet(PictureGrid& grid);
  /// Cover beside the ring on both flanks: wide and close on early stages, thin and far out
  /// on late ones.
  void StampCover(PictureGrid& grid);

  /// Blocks of `size` pictures with lanes of 2 between them; every other band may be shifted
  /// by half a step like a brick bond.
  struct Lattice {
    int size, step, shift, bands, columns;
    int Left(int band, int k) const { return 2 + k * step - (band % 2 == 1 ? shift : 0); }
  };
  Lattice DrawLattice(PictureGrid& grid, int width, double skip);
  void DrawBlock(PictureGrid& grid, int top, int left, int size, int width, int motif);
  void DrawFort(PictureGrid& grid, int top, int left, int bottom, int right);
  void ScatterBricks(PictureGrid& grid, int count, int top, int bottom, int right);

  /// Opens steel and water where a tank could not otherwise get through: the cheapest way
  /// from each start, counting steel and water as very dear, is made passable.
  void Join(PictureGrid& grid) const;

  std::mt19937 rng_;
  Theme theme_;
  double hardness_;  // 0 on the first generated stage, 1 on the last
  bool symmetric_ = true;
  int stage_;
};

}  // namespace bf::maps
