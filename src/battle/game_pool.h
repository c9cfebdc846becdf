#pragma once
// The four named pools of a battle, published for every caller.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/pool.h"
#include "platform/core/static_resets.h"

namespace bf {

/// Each pool lives on its own child object named after it. The handles read as empty once the
/// scene that held them is gone.
class GamePool : public Component {
 public:
  /// Enemy tanks.
  static inline Handle<bf::Pool> Tank;
  /// Shells.
  static inline Handle<bf::Pool> Bullet;
  /// Explosions and floating score labels.
  static inline Handle<bf::Pool> Effect;
  /// Map cells and spawn flashes.
  static inline Handle<bf::Pool> Item;
  static inline const bool staticsReset_ = StaticResets::Add([] {
    Tank = {};
    Bullet = {};
    Effect = {};
    Item = {};
  });

  void OnCreate() override;

  /// The pool of the direct child named `poolName` (one prepared in the scene is kept), or a
  /// new child of that name with a new pool.
  bf::Pool* CreatePool(std::string_view poolName);
  /// Set-up: destroys every child at once, then makes the four pools anew.
  void InitPools();
  /// Gives back everything spawned, in the battle stop's order: Item, Effect, Tank, Bullet.
  static void DespawnAll();
};

}  // namespace bf
