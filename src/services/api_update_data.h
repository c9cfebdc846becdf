#pragma once
// Copies a fetched app configuration record into the preferences for the next start.

#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace bf {

/// Stores the remote value under androidKey as "apiInfo", once a fetch has completed, but only
/// when it is a valid record; the running app keeps its record until the next start.
class ApiUpdateData : public Component {
 public:
  std::string androidKey = "androidApiInfor";
  std::string iosKey = "iosApiInfor";

  void OnStart() override;
  /// Waits until a fetch has completed, then calls UpdateData once.
  Routine DelayUpdate();
  /// Stores the fetched record (main thread only).
  void UpdateData();
};

}  // namespace bf
