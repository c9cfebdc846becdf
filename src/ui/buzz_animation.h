#pragma once
// Returns an explosion to the effect pool when its animation ends.

#include "platform/core/component.h"

namespace bf {

/// The template wires the animator's onEnd to End.
class BuzzAnimation : public Component {
 public:
  void End();
};

}  // namespace bf
