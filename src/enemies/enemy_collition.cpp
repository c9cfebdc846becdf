#include "enemies/enemy_collition.h"

#include "battle/game_config.h"
#include "enemies/enemy.h"
#include "platform/physics/box_shape.h"

namespace bf {

void EnemyCollition::OnCreate() {
  Object* parent = GetObject().Parent();
  Owner = parent ? parent->Get<Enemy>() : nullptr;
}

void EnemyCollition::OnActivate() {
  // A copy the pool hands out again has had its first-frame step: without this it would
  // enter without the grace, so a battle after another played otherwise than the first.
  if (!started_) return;
  _isMoveOver = true;
  StartRoutine(GraceAgain());
}

Routine EnemyCollition::GraceAgain() {
  // At the game time of a new copy's first-frame step: that of the next frame.
  co_await NextFrame();
  Schedule("MoveOver", kGrace, [this] { MoveOver(); });
}

void EnemyCollition::OnStart() {
  started_ = true;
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
