#pragma once
// The two labels of one score-board row.

#include "platform/core/component.h"

namespace bf {

class UiText;

class TankScoreInfor : public Component {
 public:
  UiText* Score = nullptr;
  UiText* Tank = nullptr;
};

}  // namespace bf
