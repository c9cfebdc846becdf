#pragma once
// The tracking provider: converts values to analytics parameters and logs through the
// analytics client once the service is ready; earlier events are dropped.

#include <string>

#include "services/analytics_parameter.h"
#include "services/i_tracking.h"

namespace bf {

class FirebaseTracking : public ITracking {
 public:
  void Init() override {}
  void TrackEvent(const std::string& eventName) override;
  /// A parameter without a value (monostate) ends the call before anything is logged.
  void TrackEvent(const std::string& eventName, const TrackingParameters& parameters) override;
  /// Text, int32 (widened), float (widened), double, int64; anything else as its text form.
  static AnalyticsParameter ParseParameter(const std::string& paramName,
                                           const TrackingValue& paramValue);
};

}  // namespace bf
