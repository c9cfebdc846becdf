#include "services/admob_ads.h"

namespace bf {

AdmobAds::AdmobAds() = default;
AdmobAds::AdmobAds(std::unique_ptr<AdNetwork> network) : network_(std::move(network)) {}
AdmobAds::~AdmobAds() = default;

void AdmobAds::Init(const ApiInfor& infor) {
  _apiInfor = infor;
}
bool AdmobAds::ShowBanner() {
  return true;
}
bool AdmobAds::HideBanner() {
  return true;
}
bool AdmobAds::ShowFull(std::function<void()>) {
  return false;
}
bool AdmobAds::ShowReward(std::function<void(bool)>) {
  return false;
}
bool AdmobAds::IsRewardReady() {
  return false;
}
void AdmobAds::AdmobDebug(std::string_view) {}
void AdmobAds::RequestBanner() {}
void AdmobAds::RequestInterstitial() {}
AdRequest AdmobAds::GetAdRequest() const {
  return {};
}

}  // namespace bf
