#pragma once
// What an anchored-position tween moves: a point placed relative to an anchor. The UI room's
// rectangle is one; core stays free of the UI.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class AnchoredPlacement : public Component {
 public:
  /// The pivot's offset from its anchor point.
  Vec2 offset;
};

}  // namespace bf
