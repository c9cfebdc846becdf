#pragma once
// The ads facade: banner, interstitial and rewarded video. With no ad network behind it, no
// ad is ever ready.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/static_resets.h"

namespace bf {

/// Its creation step publishes it as Instance; a test may install a derived fake instead.
class AdsManager : public Component {
 public:
  static inline Handle<AdsManager> Instance;
  static inline const bool staticsReset_ = StaticResets::Add([] { Instance = {}; });

  void OnCreate() override;

  virtual void ShowBanner();
  virtual void HideBanner();
  /// False while no network is behind the facade.
  virtual bool IsRewardReady();
};

}  // namespace bf
