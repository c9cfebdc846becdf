#pragma once
// World-space text, drawn in the built-in pixel font, centred on its object.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class WorldText : public Component {
 public:
  std::string text;
  Color color;
  /// World height of one line of text.
  float lineHeight = 0.1f;
  int layer = 0;
};

}  // namespace bf
