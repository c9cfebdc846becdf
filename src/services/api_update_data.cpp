/*
 * Runs a start-up routine that sleeps until the fetch flag is set, then checks the fetched text
 * and writes it to the preferences.
 */
#include "services/api_update_data.h"

#include "platform/core/log.h"
#include "platform/engine.h"
#include "services/api.h"
#include "services/api_infor.h"
#include "services/remote_config.h"
#include "services/remote_config_manager.h"

namespace bf {

void ApiUpdateData::OnStart() {
  StartRoutine(DelayUpdate());
}

Routine ApiUpdateData::DelayUpdate() {
  co_await WaitUntil([] { return RemoteConfigManager::IsFetchCompleted.load(); });
  UpdateData();
}

void ApiUpdateData::UpdateData() {
  std::string value = RemoteConfig::Current().GetValue(androidKey);
  if (value.empty()) return;
  std::string error;
  // Parsing serves only as the check: the parsed record is dropped and the text itself is stored,
  // unknown keys included.
  if (!ApiInfor::FromJson(value, &error)) {
    LogWarning("api", "fetched \"" + androidKey + "\" is refused (" + error + "); nothing stored");
    return;
  }
  GetPrefs().WriteString(API::apiInforKey, std::move(value));
}

}  // namespace bf
