#include "services/ads_manager.h"

#include "platform/engine.h"

namespace bf {

void AdsManager::OnCreate() {
  Instance = Handle<AdsManager>(this);
  LastTimeShowFull = static_cast<float>(GetClock().Time()) - 60;
}

void AdsManager::ShowFull(const std::function<void()>& callBack) {
  if (callBack) callBack();
}

void AdsManager::ShowReward(const std::function<void(bool)>&) {}

void AdsManager::ShowBanner() {}
void AdsManager::HideBanner() {}
bool AdsManager::IsRewardReady() {
  return false;
}

}  // namespace bf
