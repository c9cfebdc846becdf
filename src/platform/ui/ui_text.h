#pragma once
// Text on a UI rectangle, in the built-in pixel font.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/text_layout.h"

namespace bf {

/// Text in the built-in pixel font.
class UiText : public Component {
 public:
  std::string text;
  Color color;
  /// Line height in canvas units.
  float fontSize = 24;
  TextAlign align = TextAlign::Center;
};

}  // namespace bf
