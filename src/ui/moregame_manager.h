#pragma once
// A component of the menu scene that no code refers to.

#include "platform/core/component.h"

namespace bf {

class MoregameManager : public Component {
 public:
  void OnStart() override {}
  void OnUpdate() override {}
};

}  // namespace bf
