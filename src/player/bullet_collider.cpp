#include "player/bullet_collider.h"

#include "platform/box_shape.h"

namespace bf {

void BulletCollider::OnContactBegin(BoxShape&) {}

}  // namespace bf
