#pragma once
// The ads facade: banner, interstitial and rewarded video, handed to the providers in order.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/static_resets.h"
#include "services/i_ads.h"

namespace bf {

/// Its creation step publishes it as Instance; its first-frame step builds the providers from
/// the record of API::Instance. Requests before then find no provider. The operations are
/// virtual so a test may install a derived fake.
class AdsManager : public Component {
  static inline bool bannerHeld_ = false;
  // Whether the pages want the banner shown: what a release of the hold puts back.
  static inline bool bannerAsked_ = false;

 public:
  /// Seconds wanted between two interstitials; the facade itself does not compare.
  int DelayShowFull = 90;
  /// Game time at which the last interstitial started (creation time - 60 at first).
  float LastTimeShowFull = 0;
  static inline Handle<AdsManager> Instance;
  static inline const bool staticsReset_ = StaticResets::Add([] {
    Instance = {};
    bannerHeld_ = false;
    bannerAsked_ = false;
  });
  std::vector<std::unique_ptr<IAds>> listAds;

  void OnCreate() override;
  void OnStart() override;

  /// The first provider that takes it shows the banner (once no hold is on).
  virtual void ShowBanner();
  /// Every provider hides its banner.
  virtual void HideBanner();
  /// While held (a battle the game shows by itself: the demo, a replay) no banner shows: it is
  /// hidden at once, and the last show or hide asked for meanwhile takes effect on release.
  static void HoldBanner(bool held);
  /// Shows an interstitial; `callBack` runs when it closes, or at once when none is shown.
  virtual void ShowFull(const std::function<void()>& callBack = {});
  /// Shows a rewarded video; when none can be shown nothing happens and nothing is called.
  virtual void ShowReward(const std::function<void(bool)>& callBack = {});
  /// True as soon as one provider has a rewarded video ready.
  virtual bool IsRewardReady();

  /// True once DelayShowFull seconds of game time have passed since LastTimeShowFull.
  bool IsFullDue() const;
};

}  // namespace bf
