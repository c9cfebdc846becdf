#pragma once
// The battle page: the HUD and its buttons over the field.

#include "ui/page_base.h"

namespace bf {

class GamePage : public PageBase {
 public:
  /// Read by no code: the controller keeps the game-over animation it plays.
  Object* GameOverAni = nullptr;
};

}  // namespace bf
