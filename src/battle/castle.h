#pragma once
// The base the player defends; a shell that reaches it ends the battle.

#include "platform/core/component.h"
#include "platform/render/sprite_atlas.h"

namespace bf {

class Castle : public Component {
 public:
  /// The look of the destroyed base.
  Sprite ImgDie = nullptr;

  /// Every battle shows the castle whole again (the castle's object wakes with the battle).
  void OnActivate() override;
  /// Shows the ruin and ends the battle as lost.
  void Gameover();

 private:
  Sprite whole_ = nullptr;
};

}  // namespace bf
