#include "platform/physics/body.h"

#include "platform/physics/physics_world.h"

namespace bf {

void Body::OnAttach() {
  // Not in the constructor: the object, and through it the world, is known from here on.
  if (PhysicsWorld* world = PhysicsWorld::Of(GetObject())) {
    world->AddBody(*this);
    world_ = world;
  }
}

Body::~Body() {
  if (world_) world_->RemoveBody(*this);
}

}  // namespace bf
