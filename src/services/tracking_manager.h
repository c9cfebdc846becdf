#pragma once
// The tracking facade: events with or without parameters, handed to every provider in order.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/static_resets.h"
#include "services/i_tracking.h"

namespace bf {

/// Creates its provider in its first-frame step; events sent before then go nowhere.
class TrackingManager : public Component {
 public:
  static inline Handle<TrackingManager> Instance;
  static inline const bool staticsReset_ = StaticResets::Add([] { Instance = {}; });
  std::vector<std::unique_ptr<ITracking>> _trackings;

  void OnCreate() override;
  void OnStart() override;
  void TrackEvent(const std::string& eventName);
  void TrackEvent(const std::string& eventName, const TrackingParameters& parameters);
};

}  // namespace bf
