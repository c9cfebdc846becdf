/*
 * Settles at start whether its object is destroyed or outlives scene loads.
 */
#include "battle/pool_keeper.h"

#include "platform/core/scene.h"

namespace bf {

void PoolKeeper::OnStart() {
  Object& object = GetObject();
  if (isCreate) {
    object.GetScene().Destroy(object);
  } else {
    object.SetPersistent(true);
  }
}

}  // namespace bf
