#pragma once
// The level page's stage buttons laid out on the room the screen gives them.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

/// On the level page's canvas. On a wide screen the stages keep the arrangement they were
/// built in. On a tall one they take the room between the top bar and the foot (CONTINUE
/// with the page arrows, and the count cleared, kept near the bottom): of the arrangements in
/// `tallColumns` the one that draws the cells largest, scaled up to fill that room across or
/// down and centred in it. Pages keep their stages; only where they sit changes.
class StageGrid : public Component {
 public:
  /// The scroll view; the children of its content's pages are the stage buttons.
  Object* View = nullptr;
  Object* Previous = nullptr;
  Object* Next = nullptr;
  Object* Continue = nullptr;
  Object* Cleared = nullptr;

  Vec2 step{196, 128};
  /// Room round the buttons inside the view, across and down.
  Vec2 pad{20, 8};
  int wideColumns = 5;
  Vec2 wideViewPos;
  Vec2 widePrevious, wideNext, wideContinue, wideCleared;
  std::vector<int> tallColumns{4, 2};
  /// Canvas units kept free under the canvas top (the top bar) and over its bottom (the foot).
  float tallTop = 250;
  float tallBottom = 280;
  float tallSide = 20;
  float tallMaxScale = 1.6f;
  /// Heights over the canvas bottom of the row of CONTINUE and the arrows, and of the count.
  float tallFootY = 215;
  float tallClearedY = 145;
  float tallArrowX = 200;

  void OnUpdate() override;
  int Columns() const { return columns_; }
  float Scale() const { return scale_; }

 private:
  void PlaceButtons(int columns, Vec2 grid);
  int columns_ = 0;
  float scale_ = 1;
};

}  // namespace bf
