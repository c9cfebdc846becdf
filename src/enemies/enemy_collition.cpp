#include "enemies/enemy_collition.h"

#include "battle/game_config.h"
#include "enemies/enemy.h"
#include "platform/physics/box_shape.h"

namespace bf {

void EnemyCollition::OnCreate() {
  Object* parent = GetObject().Parent();
  Owner = parent ? parent->Get<Enemy>() : nullptr;
}

void EnemyCollition::OnStart() {
  Schedule("MoveOver", kGrace, [this] { MoveOver(); });
}

void EnemyCollition::MoveOver() {
  _isMoveOver = false;
}

void EnemyCollition::OnContactBegin(BoxShape& other) {
  if (!Owner) return;
  const Object& o = other.GetObject();
  bool counts = o.HasTag(GameConfig::BrickTag) || o.HasTag(GameConfig::BorderTag) ||
                o.HasTag(GameConfig::WaterTag) || o.HasTag(GameConfig::StoneTag);
  if (!counts && !_isMoveOver) {
    counts = o.HasTag(GameConfig::CastleTag) || o.HasTag(GameConfig::PlayerTag) ||
             (o.HasTag(GameConfig::EnemyTag) && &o != GetObject().Parent());
  }
  if (counts) Owner->TriggerEnter(other);
}

void EnemyCollition::OnContactEnd(BoxShape& other) {
  if (Owner) Owner->TriggerExit(other);
}

}  // namespace bf
