#include "services/ads_manager.h"

namespace bf {

void AdsManager::OnCreate() {
  Instance = Handle<AdsManager>(this);
}

void AdsManager::ShowBanner() {}
void AdsManager::HideBanner() {}
bool AdsManager::IsRewardReady() {
  return false;
}

}  // namespace bf
