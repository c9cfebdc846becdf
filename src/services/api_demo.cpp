/*
 * Each button looks the facade up at the press and does nothing while there is none, so no pointer
 * to it is kept.
 */
#include "services/api_demo.h"

#include "services/ads_manager.h"

namespace bf {

void ApiDemo::ShowBanner() {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowBanner();
}

void ApiDemo::HideBanner() {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideBanner();
}

void ApiDemo::ShowFull() {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowFull();
}

void ApiDemo::ShowReward() {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowReward();
}

}  // namespace bf
