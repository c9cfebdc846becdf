#include "ui/interstitials.h"

#include <functional>

#include "services/ads_manager.h"

namespace bf::Interstitials {

void Request() {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads) return;
  if (!ads->IsFullDue()) return;
  static const std::function<void()> kNothing = [] {};
  ads->ShowFull(kNothing);
}

}  // namespace bf::Interstitials
