#include "player/bullet_collider.h"

#include <algorithm>

#include "battle/game_config.h"
#include "battle/game_controller.h"
#include "platform/physics/box_shape.h"
#include "player/bullet.h"
#include "player/player.h"

namespace bf {

void BulletCollider::OnContactBegin(BoxShape& other) {
  Object& cell = other.GetObject();
  if (cell.HasTag(GameConfig::BrickTag)) {
    cell.Deactivate();
    // A switched-off shape reports no contact end, so the tank's list would keep it.
    GameController* gc = GameController::Instance.Get();
    if (gc && gc->Player1) {
      std::erase_if(gc->Player1->_collitions,
                    [&other](const Handle<BoxShape>& h) { return h.Is(&other); });
    }
    return;
  }
  if (GetObject().HasTag(GameConfig::PlayerBulletTag) && cell.HasTag(GameConfig::StoneTag) &&
      Bullet && Bullet->CanDestroyStone) {
    cell.Deactivate();
  }
}

}  // namespace bf
