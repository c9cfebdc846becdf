/*
 * Asks the back end to check its dependencies and, when the answer is Available, raises the ready
 * flag and runs the registered callbacks.
 */
#include "services/firebase_manager.h"

#include <string>

#include "platform/core/log.h"
#include "services/analytics_client.h"
#include "services/remote_config.h"

namespace bf {

void FirebaseManager::OnStart() {
  RemoteConfig::Current().CheckAndFixDependencies([](DependencyStatus status) {
    if (status != DependencyStatus::Available) {
      const std::string line = std::string("Could not resolve all Firebase dependencies: ") +
                               DependencyStatusName(status);
      // Running without an address is the ordinary case, not a fault.
      if (status == DependencyStatus::UnavailableNotConfigured) {
        LogInfo("firebase", line);
      } else {
        LogError("firebase", line);
      }
      return;
    }
    // The flag goes up before the callbacks run, so events they track already pass the check in
    // FirebaseTracking.
    IsInited = true;
    // Loops over a copy, so a callback may change the list.
    const auto actions = OnInitComplete;
    for (const auto& action : actions) {
      if (action) action();
    }
  });
}

void FirebaseManager::OnUpdate() {
  RemoteConfig::Current().Poll();
  AnalyticsClient::Current().Poll();
}

}  // namespace bf
