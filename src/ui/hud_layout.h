#pragma once
// Places the HUD beside the field at every screen shape: in the strips left and right of it
// on a wide screen, above and below it on a tall one.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class Camera;

/// Each cell is a UI object (a label with its caption, a button, a touch control) placed in
/// one of the two strips the field leaves free: strip 0 is left of the field (wide screens) or
/// above it (tall ones), strip 1 right of it or below it. Cells pack from the strip's start
/// (top, or left) in list order; cells marked `atEnd` (`tallAtEnd` on a tall screen) pack from
/// its far end. A strip too small
/// for its cells shrinks them all alike. Relaid whenever the screen or the camera changes.
class HudLayout : public Component {
 public:
  struct Cell {
    Object* object = nullptr;
    int wideStrip = 0;
    int tallStrip = 0;
    bool atEnd = false;
    /// Where it packs on a tall screen (atEnd holds for wide ones).
    bool tallAtEnd = false;
  };

  std::vector<Cell> cells;
  Camera* camera = nullptr;
  /// Half the side of the square the field and its border fill, in world units.
  float fieldHalf = 3.6f;
  /// Canvas units between cells and from the strip's edges (before shrinking).
  float gap = 16;
  float maxGrow = 1.5f;

  void OnStart() override { Relayout(); }
  void OnUpdate() override;
  void Relayout();
  /// The field's box on the screen (pixels, y down) as the camera shows it now.
  Aabb FieldOnScreen(Vec2 screen) const;

 private:
  Vec2 laidFor_;
  float laidCamera_ = 0;
};

}  // namespace bf
