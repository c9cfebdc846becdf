#pragma once
// The orthographic camera: what part of the world fills the screen.

#include "platform/component.h"
#include "platform/math.h"

namespace bf {

class Camera : public Component {
 public:
  /// Half the height of the view in world units.
  float orthographicSize = 3.6f;
  Color background{0, 0, 0, 1};
};

}  // namespace bf
