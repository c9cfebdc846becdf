/*
 * Keeps a list of ad providers and asks them in turn, stopping at the first that accepts. Whether
 * a banner is wanted is stored apart from whether it is held back, so a hold can end without
 * losing the wish. OnStart falls back to an empty record when API has no instance.
 */
#include "services/ads_manager.h"

#include "platform/engine.h"
#include "services/admob_ads.h"
#include "services/analytics_client.h"
#include "services/api.h"

namespace bf {

void AdsManager::OnCreate() {
  Instance = Handle<AdsManager>(this);
  // Starting 60 back makes a full ad due at once when DelayShowFull is 60 or less.
  LastTimeShowFull = static_cast<float>(GetClock().Time()) - 60;
}

void AdsManager::OnStart() {
  listAds.push_back(std::make_unique<AdmobAds>());
  const ApiInfor infor = API::Instance ? API::Instance->apiInfor : ApiInfor{};
  for (auto& ads : listAds) ads->Init(infor);
}

void AdsManager::ShowBanner() {
  bannerAsked_ = true;
  if (bannerHeld_) return;
  for (auto& ads : listAds) {
    if (ads->ShowBanner()) return;
  }
}

void AdsManager::HideBanner() {
  bannerAsked_ = false;
  for (auto& ads : listAds) ads->HideBanner();
}

void AdsManager::HoldBanner(bool held) {
  if (held == bannerHeld_) return;
  bannerHeld_ = held;
  AdsManager* ads = Instance.Get();
  if (!ads) return;
  // When Instance is this object, the calls below overwrite bannerAsked_, so the wish is saved
  // here and restored at the end.
  const bool asked = bannerAsked_;
  if (held) {
    ads->HideBanner();
  } else if (asked) {
    ads->ShowBanner();
  }
  bannerAsked_ = asked;
}

void AdsManager::ShowFull(const std::function<void()>& callBack) {
  for (auto& ads : listAds) {
    if (ads->ShowFull(callBack)) {
      AnalyticsClient::Current().LogEvent("AdShown", "kind", std::string_view("interstitial"));
      LastTimeShowFull = static_cast<float>(GetClock().Time());
      return;
    }
  }
  // No provider took the ad, so the callback runs at once and the caller can carry on.
  if (callBack) callBack();
}

void AdsManager::ShowReward(const std::function<void(bool)>& callBack) {
  for (auto& ads : listAds) {
    if (ads->ShowReward(callBack)) {
      AnalyticsClient::Current().LogEvent("AdShown", "kind", std::string_view("rewarded"));
      return;
    }
  }
}

bool AdsManager::IsRewardReady() {
  for (auto& ads : listAds) {
    if (ads->IsRewardReady()) return true;
  }
  return false;
}

bool AdsManager::IsFullDue() const {
  return GetClock().Time() - LastTimeShowFull >= DelayShowFull;
}

}  // namespace bf
