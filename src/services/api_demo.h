#pragma once
// The ads test screen's buttons: each forwards to the facade without a callback.

#include "platform/core/component.h"

namespace bf {

class ApiDemo : public Component {
 public:
  void ShowBanner();
  void HideBanner();
  void ShowFull();
  void ShowReward();
};

}  // namespace bf
