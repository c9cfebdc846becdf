#pragma once
// Keeps its object (a pool) across scene loads. Named so it does not clash with bf::Pool.

#include "platform/core/component.h"
#include "platform/core/static_resets.h"

namespace bf {

/// At its first frame: destroys its own object when isCreate is set, else marks the object to
/// survive scene loads. Nothing sets isCreate, so every copy survives; the game scene uses
/// none, since its pools are made anew with the scene.
class PoolKeeper : public Component {
 public:
  static inline bool isCreate = false;
  static inline const bool staticsReset_ = StaticResets::Add([] { isCreate = false; });
  void OnStart() override;
};

}  // namespace bf
