#include "enemies/enemy_collition.h"

#include <algorithm>
#include "battle/game_config.h"
#include "enemies/enemy.h"

#include "platform/core/object.h"
#include "platform/physics/box_shape.h"
#include "platform/physics/physics_world.h"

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
  // A tank or the castle the sensor met in the grace began touching then and was let by; one
  // still ahead now counts, or the new tank drives into a tank standing in its way. Only what
  // truly overlaps: the world ends that contact, and the tank's list with it.
  const BoxShape* sensor = GetObject().Get<BoxShape>();
  PhysicsWorld* world = PhysicsWorld::Of(GetObject());
  if (!Owner || !sensor || !world || !sensor->IsEnabledInTree()) return;
  const Aabb box = sensor->WorldBox();
  const BoxShape* ownBody = Owner->GetObject().Get<BoxShape>();
  const Aabb body = ownBody ? ownBody->WorldBox() : Aabb{};
  // A sweep of no length meets nothing: a hair's, and only the overlaps kept.
  world->SweepBox((box.min + box.max) * 0.5f, box.max - box.min, {0, 1},
                  2 * PhysicsWorld::kTouchSlop, ahead_);
  const auto overlap = [](const Aabb& a, const Aabb& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > PhysicsWorld::kTouchSlop &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > PhysicsWorld::kTouchSlop;
  };
  for (const CastHit& hit : ahead_) {
    const Aabb other = hit.shape->WorldBox();
    // A tank it entered on top of stays let by: the two drive apart as they entered.
    if (hit.shape != sensor && overlap(box, other) && !(ownBody && overlap(body, other)) &&
        BlocksAfterGrace(hit.shape->GetObject()))
      Owner->TriggerEnter(*hit.shape);
  }
}

bool EnemyCollition::BlocksAfterGrace(const Object& o) const {
  return o.HasTag(GameConfig::CastleTag) || o.HasTag(GameConfig::PlayerTag) ||
         (o.HasTag(GameConfig::EnemyTag) && &o != GetObject().Parent());
}

void EnemyCollition::OnContactBegin(BoxShape& other) {
  if (!Owner) return;
  const Object& o = other.GetObject();
  bool counts = o.HasTag(GameConfig::BrickTag) || o.HasTag(GameConfig::BorderTag) ||
                o.HasTag(GameConfig::WaterTag) || o.HasTag(GameConfig::StoneTag);
  if (!counts && !_isMoveOver) counts = BlocksAfterGrace(o);
  if (counts) Owner->TriggerEnter(other);
}

void EnemyCollition::OnContactEnd(BoxShape& other) {
  if (Owner) Owner->TriggerExit(other);
}

}  // namespace bf
