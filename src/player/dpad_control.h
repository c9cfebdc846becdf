#pragma once
// Lights the pressed arrow of a d-pad picture.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/static_resets.h"

namespace bf {

class DPadControl : public Component {
 public:
  /// The last d-pad created; set by its creation step, empty once it is destroyed.
  static inline Handle<DPadControl> Instance;
  static inline const bool staticsReset_ = StaticResets::Add([] { Instance = {}; });

  /// The highlight pictures of the d-pad's buttons, one per index (set by the scene).
  std::vector<Object*> Directs;
  /// The highlight now shown (or last shown).
  Object* Current = nullptr;

  void OnCreate() override { Instance = Handle<DPadControl>(this); }
  /// Hides Current, then shows entry `index` of Directs and makes it Current. An index outside
  /// Directs is a scene mistake: it is logged and only the hiding happens.
  void Set(int index);
  /// Hides Current.
  void Reset();
};

}  // namespace bf
