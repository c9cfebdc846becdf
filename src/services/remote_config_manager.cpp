/*
 * Waits for the service to start, hands it the defaults, fetches the remote values and activates
 * them. OnCreate registers InitComplete with FirebaseManager; the fetch it starts is answered
 * later in FetchComplete. Both callbacks carry a Handle and test it, because the manager may be
 * gone by the time they run.
 */
#include "services/remote_config_manager.h"

#include <string>

#include "platform/core/log.h"
#include "services/firebase_manager.h"

namespace bf {

void RemoteConfigManager::OnCreate() {
  Handle<RemoteConfigManager> self(this);
  FirebaseManager::OnInitComplete.push_back([self] {
    if (RemoteConfigManager* manager = self.Get()) manager->InitComplete();
  });
}

void RemoteConfigManager::InitComplete() {
  _isInited = true;
  SetDefault();
  FetchData();
}

void RemoteConfigManager::SetDefault() {
  RemoteConfig::Defaults defaults;
  if (OnSetDefault) OnSetDefault(defaults);
  RemoteConfig::Current().SetDefaults(std::move(defaults));
}

void RemoteConfigManager::FetchData() {
  Log("Fetching data...");
  Handle<RemoteConfigManager> self(this);
  // A cache age of zero accepts no cached values, so each call asks for a fresh fetch.
  RemoteConfig::Current().Fetch(std::chrono::seconds(0), [self](FetchOutcome outcome) {
    if (RemoteConfigManager* manager = self.Get()) manager->FetchComplete(outcome);
  });
}

void RemoteConfigManager::FetchComplete(FetchOutcome fetchTask) {
  if (fetchTask == FetchOutcome::Canceled) {
    Log("Fetch canceled.");
  } else if (fetchTask == FetchOutcome::Faulted) {
    Log("Fetch encountered an error.");
  } else {
    Log("Fetch completed successfully!");
  }
  // The outcome above is just logged; what follows depends on the service's own record of its last
  // fetch.
  RemoteConfig& config = RemoteConfig::Current();
  const FetchInfo info = config.Info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success: {
      // Activated first so that the actions read the new values. They run even when this returns
      // false.
      config.Activate();
      // A copy, because an action that adds to the list would invalidate the loop's iterators.
      const auto actions = OnFetchCompleted;
      for (const auto& action : actions) {
        if (action) action();
      }
      // Set after the actions, so during the first successful fetch they still see it false.
      IsFetchCompleted = true;
      Log("Remote data loaded and ready (last fetch time " + FormatWallTime(info.fetchTime) + ").");
      break;
    }
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
        Log("Fetch throttled until " + FormatWallTime(info.throttledEndTime));
      } else if (info.lastFetchFailureReason == FetchFailureReason::Error) {
        Log("Fetch failed for unknown reason");
      }
      break;
    case LastFetchStatus::Pending:
      Log("Latest Fetch call still pending.");
      break;
  }
}

void RemoteConfigManager::Log(std::string_view content) {
  LogInfo("remote-config", content);
}

}  // namespace bf
