/*
 * Computes a box's world-space bounds and tells the physics world when they may have changed. The
 * first activation that finds a world registers the shape; later activations and size or offset
 * changes only mark it dirty, until the destructor unregisters it.
 */
#include "platform/physics/box_shape.h"

#include <cmath>

#include "platform/physics/physics_world.h"

namespace bf {

BoxShape::~BoxShape() {
  if (registered_) world_->Unregister(*this);
}

void BoxShape::SetSize(Vec2 size) {
  size_ = size;
  if (registered_) world_->MarkShapeDirty(*this);
}

void BoxShape::SetOffset(Vec2 offset) {
  offset_ = offset;
  if (registered_) world_->MarkShapeDirty(*this);
}

Aabb BoxShape::WorldBox() const {
  // Straight from the object's world transform: the physics asks this for every move.
  const Object& o = GetObject();
  o.UpdateWorld();
  const float sx = offset_.x * o.worldScale_.x, sy = offset_.y * o.worldScale_.y;
  const float cx = o.worldPosition_.x + o.worldCos_ * sx - o.worldSin_ * sy;
  const float cy = o.worldPosition_.y + o.worldSin_ * sx + o.worldCos_ * sy;
  float w = std::fabs(size_.x * o.worldScale_.x) * 0.5f;
  float h = std::fabs(size_.y * o.worldScale_.y) * 0.5f;
  // Rounds to the nearest quarter turn, and an odd count swaps the half sides: 90 gives 1 and
  // swaps, 180 gives 2 and does not.
  if (o.worldRotation_ != 0 && (std::lround(o.worldRotation_ / 90.0f) & 1) != 0) std::swap(w, h);
  return {{cx - w, cy - h}, {cx + w, cy + h}};
}

void BoxShape::OnActivate() {
  if (!registered_) {
    world_ = PhysicsWorld::Of(GetObject());
    if (!world_) return;  // a bare scene: nothing to touch
    world_->Register(*this);
  }
  world_->MarkShapeDirty(*this);
}

void BoxShape::OnDeactivate() {
  if (registered_) world_->DropContacts(*this);
}

}  // namespace bf
