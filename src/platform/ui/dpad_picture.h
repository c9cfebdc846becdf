#pragma once
// A d-pad picture whose arrow highlights follow the axes.

#include <array>

#include "platform/core/component.h"

namespace bf {

/// Each frame shows the highlight of the direction the axes point to most (Up, Down, Left,
/// Right, as MoveDirection orders them) and hides the others; none while the axes are 0.
class DpadPicture : public Component {
 public:
  std::array<Object*, 4> highlights{};

  /// 0..3 for Up, Down, Left, Right; -1 when centred.
  static int DirectionOf(float horizontal, float vertical);
  void OnUpdate() override;
};

}  // namespace bf
