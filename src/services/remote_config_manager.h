#pragma once
// Fetches the remote values once the service is ready and reports how the fetch went.

#include <atomic>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/static_resets.h"
#include "services/remote_config.h"

namespace bf {

class RemoteConfigManager : public Component {
 public:
  /// Called on the main thread after fetched values were activated.
  static inline std::vector<std::function<void()>> OnFetchCompleted;
  /// Lets code add in-app defaults before they are handed to the service.
  static inline std::function<void(RemoteConfig::Defaults&)> OnSetDefault;
  /// Becomes true once a fetch succeeded and was activated; never goes back.
  static inline std::atomic<bool> IsFetchCompleted{false};
  static inline const bool staticsReset_ = StaticResets::Add([] {
    OnFetchCompleted.clear();
    OnSetDefault = {};
    IsFetchCompleted = false;
  });

  /// Adds its start-up action to FirebaseManager::OnInitComplete.
  void OnCreate() override;

  void SetDefault();
  void FetchData();
  void FetchComplete(FetchOutcome fetchTask);
  void Log(std::string_view content);

 private:
  void InitComplete();
  bool _isInited = false;
};

}  // namespace bf
