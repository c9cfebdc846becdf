/*
 * Creates four scene objects that carry the service components and fills both platform records of
 * the API component with the same default values. The unit ids come from HouseAdPresenter, so the
 * default record names a unit for the banner, the interstitial and the rewarded video alike.
 */
#include "scene/services_scene.h"

#include "platform/core/scene.h"
#include "services/ads_manager.h"
#include "services/api.h"
#include "services/api_infor.h"
#include "services/api_update_data.h"
#include "services/firebase_manager.h"
#include "services/house_ad_presenter.h"
#include "services/remote_config_manager.h"
#include "services/tracking_manager.h"

namespace bf {

ApiInfor DefaultApiInfor() {
  return {.version = "1",
          .bundleId = "games.brickfire",
          .storeLink = "",
          .admob = {.appId = "house-app",
                    .bannerId = HouseAdPresenter::kBannerUnit,
                    .interstitialId = HouseAdPresenter::kInterstitialUnit,
                    .rewardId = HouseAdPresenter::kRewardedUnit},
          .maxAdContentRating = MaxAdContentRating::None,
          .device = {}};
}

void BuildServices(Scene& scene) {
  Object& api = scene.CreateObject("API");
  API& record = api.Add<API>();
  // The record is built anew for each platform, so changing one later leaves the other as it was.
  record.androidInfor = DefaultApiInfor();
  record.iosInfor = DefaultApiInfor();
  Object& firebase = scene.CreateObject("FirebaseManager");
  firebase.Add<FirebaseManager>();
  firebase.Add<RemoteConfigManager>();
  firebase.Add<ApiUpdateData>();
  scene.CreateObject("TrackingManager").Add<TrackingManager>();
  scene.CreateObject("AdsManager").Add<AdsManager>();
}

}  // namespace bf
