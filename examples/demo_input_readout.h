#pragma once
// An example behaviour: a text that shows the named inputs.

#include "platform/core/component.h"

namespace bf {

class UiText;

/// Writes the named inputs into a UiText each frame.
class DemoInputReadout : public Component {
 public:
  UiText* text = nullptr;
  void OnUpdate() override;
};

}  // namespace bf
