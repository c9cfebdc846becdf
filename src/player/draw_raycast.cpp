/*
 * Sweeps a thin box outwards from one side of the tank and reports the first object hit that a
 * tank cannot drive through. CheckCollition stores the answer for the mover, while FindBlock only
 * returns it.
 */
#include "player/draw_raycast.h"

#include "battle/game_config.h"
#include "platform/engine.h"
#include "platform/physics/box_shape.h"
#include "player/basic_player_move.h"

namespace bf {

namespace {

bool Blocks(const Object& o) {
  return o.HasTag(GameConfig::BrickTag) || o.HasTag(GameConfig::StoneTag) ||
         o.HasTag(GameConfig::BorderTag) || o.HasTag(GameConfig::WaterTag) ||
         o.HasTag(GameConfig::EnemyTag);
}

}  // namespace

void DrawRaycast::CheckCollition() {
  // Probes on the other sides keep their old Hit, so the mover sets CurrentDirection before it
  // asks for a refresh.
  if (!Actor || Direction != Actor->CurrentDirection) return;
  Object* block = FindBlock();
  hitObj = Handle<Object>(block);
  Hit = block != nullptr;
}

Object* DrawRaycast::FindBlock() {
  const Vec2 origin = GetObject().Position().xy();
  GetPhysics().SweepBox(origin, BoxSize, DirectionVector(Direction), _distance, _hits);
  // Hits without a blocking tag, such as a power-up, are passed over and the search goes on behind
  // them.
  for (const CastHit& h : _hits) {
    Object& other = h.shape->GetObject();
    if (Blocks(other)) return &other;
  }
  return nullptr;
}

Vec3 DrawRaycast::GetDircetionVector(MoveDirection direction) const {
  return Vec3(DirectionVector(direction));
}

}  // namespace bf
