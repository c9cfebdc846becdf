#pragma once
// Our house ad network: creatives of our own, drawn by the game (see HouseAdPresenter).

#include "services/ad_network.h"

namespace bf {

/// Fills the house units (HouseAdPresenter::kBannerUnit and the others) after a short load;
/// any other unit id, or HouseAdPresenter::settings.failLoads, makes the load fail.
class HouseAdNetwork : public AdNetwork {
 public:
  void Initialize(const std::string& appId) override;
  std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size,
                                         AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
};

}  // namespace bf
