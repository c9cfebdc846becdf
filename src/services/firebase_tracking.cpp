/*
 * Passes game events to the analytics client, first turning typed parameter values into the few
 * kinds sent on. Both forms of TrackEvent test FirebaseManager::IsInited, and an event that comes
 * too early is not queued for later.
 */
#include "services/firebase_tracking.h"

#include <vector>

#include "platform/core/log.h"
#include "services/analytics_client.h"
#include "services/firebase_manager.h"

namespace bf {

void FirebaseTracking::TrackEvent(const std::string& eventName) {
  if (!FirebaseManager::IsInited) return;
  AnalyticsClient::Current().LogEvent(eventName);
}

void FirebaseTracking::TrackEvent(const std::string& eventName,
                                  const TrackingParameters& parameters) {
  if (!FirebaseManager::IsInited) return;
  std::vector<AnalyticsParameter> converted;
  converted.reserve(parameters.size());
  for (const auto& [name, value] : parameters) {
    // Tested before the conversion, because ParseParameter would turn a missing value into empty
    // text. One such parameter drops the whole event, along with those already converted.
    if (std::holds_alternative<std::monostate>(value)) {
      LogError("tracking", "event \"" + eventName + "\": parameter \"" + name +
                               "\" has no value; the event is not logged");
      return;
    }
    converted.push_back(ParseParameter(name, value));
  }
  AnalyticsClient::Current().LogEvent(eventName, converted);
}

AnalyticsParameter FirebaseTracking::ParseParameter(const std::string& paramName,
                                                    const TrackingValue& paramValue) {
  if (const auto* text = std::get_if<std::string>(&paramValue)) return {paramName, *text};
  if (const auto* i = std::get_if<std::int32_t>(&paramValue)) {
    // Integers leave as int64 and reals as double, so a 7 held in either integer width is sent
    // alike.
    return {paramName, static_cast<std::int64_t>(*i)};
  }
  if (const auto* f = std::get_if<float>(&paramValue)) return {paramName, static_cast<double>(*f)};
  if (const auto* d = std::get_if<double>(&paramValue)) return {paramName, *d};
  if (const auto* l = std::get_if<std::int64_t>(&paramValue)) return {paramName, *l};
  if (const auto* b = std::get_if<bool>(&paramValue)) {
    return {paramName, std::string(*b ? "true" : "false")};
  }
  // Reached by a value of none of the types above, such as monostate.
  return {paramName, std::string()};
}

}  // namespace bf
