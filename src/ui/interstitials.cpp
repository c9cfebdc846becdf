/*
 * Starts an interstitial through the ads manager when one is due and otherwise runs the caller's
 * action at once; a single hold flag, shared by all callers, overrides the manager's own due
 * check.
 */
#include "ui/interstitials.h"

#include "platform/core/static_resets.h"
#include "services/ads_manager.h"

namespace bf::Interstitials {
namespace {

bool held = false;
const bool heldReset = StaticResets::Add([] { held = false; });

}  // namespace

bool Due() {
  const AdsManager* ads = AdsManager::Instance.Get();
  return ads && !held && ads->IsFullDue();
}

void Hold(bool on) {
  held = on;
}

void Request() {
  static const std::function<void()> kNothing = [] {};
  Request(kNothing);
}

void Request(const std::function<void()>& then) {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads || !Due()) {
    if (then) then();
    return;
  }
  ads->ShowFull(then);
}

}  // namespace bf::Interstitials
