/*
 * Makes banner, interstitial and rewarded objects whose work is done by the scene's
 * HouseAdPresenter. Each object owns a slot, registers it on construction and hands its calls to
 * the presenter, which changes the slot's state and later calls the handlers the slot points to.
 * The presenter is held by a handle that is tested on each use, so an ad object may outlive it.
 */
#include "services/house_ad_network.h"

#include "services/house_ad_presenter.h"
#include "services/house_ad_slot.h"

namespace bf {

namespace {

// What every house ad object shares: its slot, registered with the scene's presenter.
class HouseAd {
 public:
  // Ensure makes the presenter if need be, so an ad object works even before Initialize.
  HouseAd(HouseAdKind kind, const std::string& unitId) : presenter_(&HouseAdPresenter::Ensure()) {
    slot_.kind = kind;
    slot_.unitId = unitId;
    presenter_->Register(slot_);
  }
  ~HouseAd() {
    if (HouseAdPresenter* p = presenter_.Get()) p->Unregister(slot_);
  }
  // The presenter keeps the address of slot_, so a copy would be a slot it has never registered.
  HouseAd(const HouseAd&) = delete;
  HouseAd& operator=(const HouseAd&) = delete;

  void Load() {
    if (HouseAdPresenter* p = presenter_.Get()) p->Load(slot_);
  }
  bool Loaded() const { return presenter_ && slot_.state == HouseAdState::Loaded; }
  void Show() {
    if (HouseAdPresenter* p = presenter_.Get(); p && Loaded()) p->ShowFullScreen(slot_);
  }

 protected:
  HouseAdSlot slot_;
  Handle<HouseAdPresenter> presenter_;
};

// The ad interface comes before HouseAd in the base list, so HouseAd is destroyed first: the slot
// is unregistered while the handlers it points to still exist.
class HouseBanner : public BannerAd, HouseAd {
 public:
  explicit HouseBanner(const std::string& unitId) : HouseAd(HouseAdKind::Banner, unitId) {
    slot_.onFailed = &OnAdFailedToLoad;
  }
  void LoadAd(const AdRequest&) override { Load(); }
  void Show() override {
    if (HouseAdPresenter* p = presenter_.Get()) p->SetBannerWanted(slot_, true);
  }
  void Hide() override {
    if (HouseAdPresenter* p = presenter_.Get()) p->SetBannerWanted(slot_, false);
  }
};

class HouseInterstitial : public InterstitialAd, HouseAd {
 public:
  explicit HouseInterstitial(const std::string& unitId)
      : HouseAd(HouseAdKind::Interstitial, unitId) {
    slot_.onFailed = &OnAdFailedToLoad;
    slot_.onClosed = &OnAdClosed;
  }
  void LoadAd(const AdRequest&) override { Load(); }
  bool IsLoaded() const override { return Loaded(); }
  // The qualified name matters: a plain Show() here would call this override again without end.
  void Show() override { HouseAd::Show(); }
};

class HouseRewarded : public RewardedAd, HouseAd {
 public:
  explicit HouseRewarded(const std::string& unitId) : HouseAd(HouseAdKind::Rewarded, unitId) {
    slot_.onFailed = &OnAdFailedToLoad;
    slot_.onClosed = &OnAdClosed;
    slot_.onReward = &OnUserEarnedReward;
  }
  void LoadAd(const AdRequest&) override { Load(); }
  bool IsLoaded() const override { return Loaded(); }
  void Show() override { HouseAd::Show(); }
};

}  // namespace

void HouseAdNetwork::Initialize(const std::string&) {
  HouseAdPresenter::Ensure();
}

// Size and position are ignored, since the presenter works out the banner's place itself.
std::unique_ptr<BannerAd> HouseAdNetwork::CreateBanner(const std::string& unitId, AdSize,
                                                       AdPosition) {
  return std::make_unique<HouseBanner>(unitId);
}

std::unique_ptr<InterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& unitId) {
  return std::make_unique<HouseInterstitial>(unitId);
}

std::unique_ptr<RewardedAd> HouseAdNetwork::CreateRewarded(const std::string& unitId) {
  return std::make_unique<HouseRewarded>(unitId);
}

}  // namespace bf
