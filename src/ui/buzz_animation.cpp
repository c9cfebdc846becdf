/*
 * Hands a finished effect's object back to the effect pool, or deactivates it without one.
 */
#include "ui/buzz_animation.h"

#include "battle/game_pool.h"
#include "platform/core/pool.h"

namespace bf {

void BuzzAnimation::End() {
  if (Pool* pool = GamePool::Effect.Get()) {
    pool->Despawn(GetObject());
  } else {
    GetObject().Deactivate();
  }
}

}  // namespace bf
