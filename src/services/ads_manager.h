#pragma once
// The ads facade: banner, interstitial and rewarded video. For now no ad network is behind it.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace bf {

/// Its creation step publishes it as Instance; a test may install a derived fake instead.
class AdsManager : public Component {
 public:
  static inline Handle<AdsManager> Instance;
  int DelayShowFull = 90;
  /// Game time at which the last interstitial started.
  float LastTimeShowFull = 0;

  void OnCreate() override;

  virtual void ShowBanner();
  virtual void HideBanner();
  /// No interstitial can be shown: the callback runs at once.
  virtual void ShowFull(const std::function<void()>& callBack);
  /// No video can be shown: nothing happens.
  virtual void ShowReward(const std::function<void(bool)>& callBack);
  /// False while no network is behind the facade.
  virtual bool IsRewardReady();
};

}  // namespace bf
