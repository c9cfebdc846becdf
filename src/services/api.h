#pragma once
// The app configuration record in force for this run, and the store links.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/static_resets.h"
#include "services/api_infor.h"

namespace bf {

/// Reads the stored record (or the scene's default) once, in its creation step.
class API : public Component {
 public:
  static constexpr const char* apiInforKey = "apiInfo";
  /// The prefix of the store's app-details page; the bundle id goes in its query key "id".
  static constexpr const char* kStoreDetailsUrl = "https://play.google.com/store/apps/details?id=";
  static inline Handle<API> Instance;
  static inline const bool staticsReset_ = StaticResets::Add([] { Instance = {}; });
  /// The default record (set by the scene).
  ApiInfor androidInfor;
  /// The record of an iOS build; not used here.
  ApiInfor iosInfor;
  /// The record in force for this run.
  ApiInfor apiInfor;

  void OnCreate() override;

  /// Opens the store's page for apiInfor.bundleId.
  void GoToGame();
  /// Opens apiInfor.storeLink as it stands.
  void GotoStore();

  /// The record a start would use: the stored text when it is a valid record, else `fallback`
  /// (one log line when a stored text is refused; the text is left as it was).
  static ApiInfor ReadStored(const ApiInfor& fallback);
};

}  // namespace bf
