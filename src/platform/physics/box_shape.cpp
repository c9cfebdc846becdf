#include "platform/physics/box_shape.h"

#include <cmath>

#include "platform/engine.h"

namespace bf {

BoxShape::~BoxShape() {
  if (registered_ && Engine::Exists()) Engine::Get().physics.Unregister(*this);
}

void BoxShape::SetSize(Vec2 size) {
  size_ = size;
  if (registered_) Engine::Get().physics.MarkShapeDirty(*this);
}

void BoxShape::SetOffset(Vec2 offset) {
  offset_ = offset;
  if (registered_) Engine::Get().physics.MarkShapeDirty(*this);
}

Aabb BoxShape::WorldBox() const {
  const Object& o = GetObject();
  const Vec2 c = o.TransformPoint(offset_);
  const Vec2 scale = o.WorldScale();
  float w = std::fabs(size_.x * scale.x) * 0.5f;
  float h = std::fabs(size_.y * scale.y) * 0.5f;
  const float turns = o.Rotation() / 90.0f;
  if ((static_cast<long>(std::lround(turns)) & 1) != 0) std::swap(w, h);
  return {{c.x - w, c.y - h}, {c.x + w, c.y + h}};
}

void BoxShape::OnEnable() {
  if (!registered_) Engine::Get().physics.Register(*this);
  Engine::Get().physics.MarkShapeDirty(*this);
}

void BoxShape::OnDisable() {
  if (registered_) Engine::Get().physics.DropContacts(*this);
}

}  // namespace bf
