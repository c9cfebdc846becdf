#include "ui/interstitials.h"

#include "services/ads_manager.h"

namespace bf::Interstitials {

bool Due() {
  const AdsManager* ads = AdsManager::Instance.Get();
  return ads && ads->IsFullDue();
}

void Request() {
  static const std::function<void()> kNothing = [] {};
  Request(kNothing);
}

void Request(const std::function<void()>& then) {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads || !ads->IsFullDue()) {
    if (then) then();
    return;
  }
  ads->ShowFull(then);
}

}  // namespace bf::Interstitials
