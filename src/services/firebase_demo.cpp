/*
 * Handlers that send sample tracking events, ask for a configuration fetch and log the stored
 * configuration record.
 */
#include "services/firebase_demo.h"

#include <string>

#include "platform/core/log.h"
#include "platform/engine.h"
#include "services/api.h"
#include "services/remote_config_manager.h"
#include "services/tracking_manager.h"

namespace bf {

void FirebaseDemo::LogEvent1() {
  if (TrackingManager* tracking = TrackingManager::Instance.Get()) tracking->TrackEvent("Event1");
}

void FirebaseDemo::LogEvent2() {
  TrackingManager* tracking = TrackingManager::Instance.Get();
  if (!tracking) return;
  const TrackingParameters parameters{{"pram1", std::int32_t{1}},
                                      {"pram2", std::to_string(GetClock().Time())}};
  tracking->TrackEvent("Event1", parameters);
}

void FirebaseDemo::FetchData() {
  // With no manager in the scene the press does nothing.
  if (auto* manager = GetScene().FindComponent<RemoteConfigManager>()) manager->FetchData();
}

void FirebaseDemo::ShowApiData() {
  // Reads the stored copy, so a fetched record shows here only after ApiUpdateData has accepted
  // and written it.
  LogInfo("firebase-demo", "data:" + GetPrefs().ReadString(API::apiInforKey));
}

}  // namespace bf
