#pragma once
// The orthographic camera: what part of the world fills the screen.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class Camera : public Component {
 public:
  /// Half the height of the view in world units.
  float orthographicSize = 3.6f;
  /// The view is at least this wide in world units (0: no limit): a window narrower than the
  /// game was made for shows more above and below instead of cutting off the sides.
  float minVisibleWidth = 0;
  Color background{0, 0, 0, 1};
};

}  // namespace bf
