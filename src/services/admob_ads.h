#pragma once
// The ad provider: one banner, one interstitial and one rewarded video over an ad network.

#include <functional>
#include <memory>
#include <string_view>

#include "services/ad_network.h"
#include "services/api_infor.h"
#include "services/i_ads.h"

namespace bf {

/// Loads what the record's unit ids name (an empty id leaves that kind out), reloads after a
/// close, never retries a failed load, and turns the network's events into the callbacks.
class AdmobAds : public IAds {
 public:
  /// Over the house network.
  AdmobAds();
  explicit AdmobAds(std::unique_ptr<AdNetwork> network);
  ~AdmobAds() override;

  bool isDebug = true;
  std::function<void()> onInterstitialCloseCallback;
  std::function<void(bool)> onRewardedCallBack;

  void Init(const ApiInfor& infor) override;
  bool ShowBanner() override;
  bool HideBanner() override;
  bool ShowFull(std::function<void()> callBack) override;
  bool ShowReward(std::function<void(bool)> callBack) override;
  bool IsRewardReady() override;

  void AdmobDebug(std::string_view content);
  void RequestBanner();
  void RequestInterstitial();
  AdRequest GetAdRequest() const;

 private:
  ApiInfor _apiInfor;
  std::unique_ptr<AdNetwork> network_;
  std::unique_ptr<BannerAd> bannerView;
  std::unique_ptr<InterstitialAd> interstitial;
  std::unique_ptr<RewardedAd> rewardedAd;
};

}  // namespace bf
