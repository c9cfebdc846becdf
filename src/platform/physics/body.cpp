#include "platform/physics/body.h"

#include "platform/engine.h"

namespace bf {

Body::Body() {
  Engine::Get().physics.AddBody(*this);
}

Body::~Body() {
  if (Engine::Exists()) Engine::Get().physics.RemoveBody(*this);
}

}  // namespace bf
