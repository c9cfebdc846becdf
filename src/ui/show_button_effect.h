#pragma once
// A button that pops in each time it is shown.

#include "platform/core/component.h"

namespace bf {

/// Grows from nothing to full size with an overshoot, on real time, so the buttons of a
/// popup opened while the game is frozen pop in too.
class ShowButtonEffect : public Component {
 public:
  static constexpr float kDuration = 0.3f;
  static constexpr float kOvershoot = 2;

  void OnActivate() override;
};

}  // namespace bf
