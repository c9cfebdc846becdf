/*
 * Owns the tracking providers and repeats each event to them in list order, with or without
 * parameters.
 */
#include "services/tracking_manager.h"

#include "services/firebase_tracking.h"

namespace bf {

void TrackingManager::OnCreate() {
  Instance = Handle<TrackingManager>(this);
}

void TrackingManager::OnStart() {
  // Added before the loop, so the new provider gets its Init together with those already in the
  // public list.
  _trackings.push_back(std::make_unique<FirebaseTracking>());
  for (auto& tracking : _trackings) tracking->Init();
}

void TrackingManager::TrackEvent(const std::string& eventName) {
  for (auto& tracking : _trackings) tracking->TrackEvent(eventName);
}

void TrackingManager::TrackEvent(const std::string& eventName,
                                 const TrackingParameters& parameters) {
  for (auto& tracking : _trackings) tracking->TrackEvent(eventName, parameters);
}

}  // namespace bf
