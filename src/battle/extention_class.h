#pragma once
// Small operations on lists of trigger shapes.

#include <vector>

#include "platform/core/handle.h"
#include "platform/physics/box_shape.h"

namespace bf {

struct ExtentionClass {
  /// True when no listed shape belongs to an active object. Drops inactive (or destroyed)
  /// entries from the front until it meets an active one, which stays first.
  static bool CheckCount(std::vector<Handle<BoxShape>>& list);
};

}  // namespace bf
