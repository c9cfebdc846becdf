#pragma once
// One map cell object: a brick piece, a stone, water or a tree square, placed on the grid.

#include <string_view>

#include "platform/core/component.h"

namespace bf {

class SpriteView;

class Block : public Component {
 public:
  /// The tile code it was placed with.
  int Id = 0;
  int Row = 0;
  int Coll = 0;

  void OnCreate() override;

  /// Tags and names the object (`pre` + "[row,coll]") and draws it with the controller's
  /// sprite for `id` (ImgsBlock[id - 1]).
  void Init(int id, int row, int coll, std::string_view pre);
  /// Re-activates the grid's objects on the 2 x 2 cells under this block (a castle stone
  /// brings back the bricks beneath it); empty cells are skipped.
  void Reset();

 private:
  SpriteView* renderer_ = nullptr;
};

}  // namespace bf
