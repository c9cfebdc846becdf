#pragma once
// An ad provider behind the ads facade.

#include <functional>

#include "services/api_infor.h"

namespace bf {

/// Asked by AdsManager in list order. A provider that declines ShowFull or ShowReward
/// (returns false) never calls the callback; one that accepts calls it on the main thread.
class IAds {
 public:
  virtual ~IAds() = default;
  /// Sets up the network and starts loading ads.
  virtual void Init(const ApiInfor& infor) = 0;
  /// True if this provider handled the request.
  virtual bool ShowBanner() = 0;
  virtual bool HideBanner() = 0;
  /// True if an interstitial is being shown; `callBack` (may be empty) then runs when it closes.
  virtual bool ShowFull(std::function<void()> callBack) = 0;
  /// True if a rewarded video is being shown; `callBack` gets true when the reward is earned.
  virtual bool ShowReward(std::function<void(bool)> callBack) = 0;
  /// True if a rewarded video is loaded and can be shown at once.
  virtual bool IsRewardReady() = 0;
};

}  // namespace bf
