#pragma once
// A tracking provider behind the tracking facade, and the values an event may carry.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace bf {

/// A parameter value of any of the kinds the game hands over; monostate is "no value".
using TrackingValue =
    std::variant<std::monostate, std::string, std::int32_t, float, double, std::int64_t, bool>;
/// Names and values in the order they were added.
using TrackingParameters = std::vector<std::pair<std::string, TrackingValue>>;

class ITracking {
 public:
  virtual ~ITracking() = default;
  virtual void Init() = 0;
  virtual void TrackEvent(const std::string& eventName) = 0;
  virtual void TrackEvent(const std::string& eventName, const TrackingParameters& parameters) = 0;
};

}  // namespace bf
