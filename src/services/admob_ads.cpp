/*
 * Creates one ad object per kind through an AdNetwork and passes closing and reward events on to
 * stored callbacks. Init has to come first, as it creates the ad objects; before it, ShowFull and
 * ShowReward return false. A closed interstitial is replaced by a new object, while the rewarded
 * object is kept and loaded again.
 */
#include "services/admob_ads.h"

#include <string>

#include "platform/core/log.h"
#include "services/house_ad_network.h"

namespace bf {

AdmobAds::AdmobAds() : AdmobAds(std::make_unique<HouseAdNetwork>()) {}
AdmobAds::AdmobAds(std::unique_ptr<AdNetwork> network) : network_(std::move(network)) {}
AdmobAds::~AdmobAds() = default;

void AdmobAds::Init(const ApiInfor& infor) {
  // The copy is kept because RequestInterstitial runs again after each close and reads its unit id
  // and request settings from here.
  _apiInfor = infor;
  const AdmobInfor& ids = _apiInfor.admob;
  if (!ids.appId.empty()) {
    network_->Initialize(ids.appId);
    AdmobDebug("Admob init with app id: " + ids.appId);
  }
  if (!ids.bannerId.empty()) RequestBanner();
  if (!ids.interstitialId.empty()) RequestInterstitial();
  if (ids.rewardId.empty()) return;
  AdmobDebug("Admob init with reward id: " + ids.rewardId);
  rewardedAd = network_->CreateRewarded(ids.rewardId);
  rewardedAd->OnAdFailedToLoad = [this](const std::string& message) {
    AdmobDebug("reward failed: " + message);
  };
  rewardedAd->OnUserEarnedReward = [this] {
    // The callback is only ever given true: a video closed without a reward does not call it.
    if (onRewardedCallBack) onRewardedCallBack(true);
  };
  // The same object loads again, so the handlers set above stay in place.
  rewardedAd->OnAdClosed = [this] { rewardedAd->LoadAd(GetAdRequest()); };
  rewardedAd->LoadAd(GetAdRequest());
}

bool AdmobAds::ShowBanner() {
  if (bannerView) bannerView->Show();
  // True even without a banner, and AdsManager::ShowBanner stops at the first provider that
  // returns it.
  return true;
}

bool AdmobAds::HideBanner() {
  if (bannerView) bannerView->Hide();
  return true;
}

bool AdmobAds::ShowFull(std::function<void()> callBack) {
  // Checked before the callback is stored, so a refusal leaves the stored one alone and AdsManager
  // can run the new one itself.
  if (!interstitial || !interstitial->IsLoaded()) return false;
  onInterstitialCloseCallback = std::move(callBack);
  interstitial->Show();
  return true;
}

bool AdmobAds::ShowReward(std::function<void(bool)> callBack) {
  if (!IsRewardReady()) return false;
  onRewardedCallBack = std::move(callBack);
  rewardedAd->Show();
  return true;
}

bool AdmobAds::IsRewardReady() {
  return rewardedAd && rewardedAd->IsLoaded();
}

void AdmobAds::AdmobDebug(std::string_view content) {
  if (isDebug) LogInfo("admob", content);
}

void AdmobAds::RequestBanner() {
  const std::string& id = _apiInfor.admob.bannerId;
  AdmobDebug("Admob init with banner id: " + id);
  bannerView = network_->CreateBanner(id, AdSize::Banner, AdPosition::Bottom);
  bannerView->OnAdFailedToLoad = [this](const std::string& message) {
    AdmobDebug("banner failed: " + message);
  };
  bannerView->LoadAd(GetAdRequest());
}

void AdmobAds::RequestInterstitial() {
  const std::string& id = _apiInfor.admob.interstitialId;
  AdmobDebug("Admob init with interstitial id: " + id);
  interstitial = network_->CreateInterstitial(id);
  interstitial->OnAdClosed = [this] {
    // The request replaces the object that owns this handler: nothing of it is used after.
    AdmobAds* self = this;
    // The next ad is requested before the callback runs, so loading does not depend on what the
    // callback does.
    self->RequestInterstitial();
    if (self->onInterstitialCloseCallback) self->onInterstitialCloseCallback();
  };
  interstitial->OnAdFailedToLoad = [this](const std::string& message) {
    AdmobDebug("interstitial failed: " + message);
  };
  interstitial->LoadAd(GetAdRequest());
}

AdRequest AdmobAds::GetAdRequest() const {
  AdRequest::Builder builder;
  // With no device ids and a rating of None, the request carries neither test devices nor extras.
  for (const std::string& id : _apiInfor.device.devives) {
    if (!id.empty()) builder.AddTestDevice(id);
  }
  if (_apiInfor.maxAdContentRating != MaxAdContentRating::None) {
    builder.AddExtra("max_ad_content_rating", MaxAdContentRatingName(_apiInfor.maxAdContentRating));
  }
  return builder.Build();
}

}  // namespace bf
