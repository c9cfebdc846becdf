#pragma once
// Starts the analytics and configuration service and says when it is ready.

#include <atomic>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/static_resets.h"

namespace bf {

/// Its first-frame step asks the back end to check its dependencies; the answer comes through
/// the back end's queue, which this component drains once per frame.
class FirebaseManager : public Component {
 public:
  /// Called on the main thread once the service is ready.
  static inline std::vector<std::function<void()>> OnInitComplete;
  /// Becomes true when the service is ready; never goes back.
  static inline std::atomic<bool> IsInited{false};
  static inline const bool staticsReset_ = StaticResets::Add([] {
    OnInitComplete.clear();
    IsInited = false;
  });

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace bf
