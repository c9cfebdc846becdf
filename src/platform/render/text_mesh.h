#pragma once
// World-space text, drawn in the built-in pixel font, centred on its object.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class TextMesh : public Component {
 public:
  std::string text;
  Color color;
  /// World height of one line of text.
  float characterSize = 0.1f;
  int sortingOrder = 0;
};

}  // namespace bf
