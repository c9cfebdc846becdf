// The ads facade, the provider over a fake network, and the house network on a headless scene.

#include <memory>
#include <optional>
#include <vector>

#include "platform/render/image.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_place.h"
#include "platform/ui/ui_pointer.h"
#include "platform/ui/ui_widgets.h"
#include "scene/services_scene.h"
#include "services/admob_ads.h"
#include "services/ads_manager.h"
#include "services_fixture.h"

namespace bf::test {
namespace {

// A provider that answers as told and counts what it was asked.
class ScriptedAds : public IAds {
 public:
  // The answers given to the facade; a test may change them between two requests.
  bool banner = false, full = false, reward = false, ready = false;
  int bannerAsked = 0, hideAsked = 0, fullAsked = 0;
  // Holds the callback of an accepted interstitial. Calling it plays the part of the ad being
  // closed.
  std::function<void()> heldFull;
  void Init(const ApiInfor&) override {}
  // The comma operator counts the request first and then returns the answer set by the test, so
  // refused requests are counted too.
  bool ShowBanner() override { return ++bannerAsked, banner; }
  bool HideBanner() override { return ++hideAsked, true; }
  bool ShowFull(std::function<void()> callBack) override {
    ++fullAsked;
    if (full) heldFull = std::move(callBack);
    return full;
  }
  bool ShowReward(std::function<void(bool)>) override { return reward; }
  bool IsRewardReady() override { return ready; }
};

class Facade : public ServicesTest {
 protected:
  // Empties the provider list, so a test starts with none and adds its own in the order that
  // matters to it.
  Facade() {
    ads = &engine.scene.CreateObject("Ads").Add<AdsManager>();
    ads->listAds.clear();
  }
  // The reference stays valid after the move and while the list grows, because the list holds
  // pointers and the object itself does not move.
  ScriptedAds& Provider() {
    auto p = std::make_unique<ScriptedAds>();
    ScriptedAds& ref = *p;
    ads->listAds.push_back(std::move(p));
    return ref;
  }
  AdsManager* ads = nullptr;
};

TEST_F(Facade, WithoutProvidersTheInterstitialCallbackRunsOnceAtOnceAndNoRewardIsReady) {
  int calls = 0;
  ads->ShowFull([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ads->IsRewardReady());
  bool rewarded = false;
  // Unlike the interstitial's callback, the reward's is not run at all when no provider takes the
  // request.
  ads->ShowReward([&](bool) { rewarded = true; });
  EXPECT_FALSE(rewarded);
  ads->ShowBanner();
  ads->HideBanner();
  ads->ShowFull();  // no callback given
}

TEST_F(Facade, ProvidersAreAskedInOrderUntilOneTakesTheRequest) {
  ScriptedAds& first = Provider();
  ScriptedAds& second = Provider();
  second.banner = second.full = second.ready = true;
  // Moves the clock away from its start, so the later check on LastTimeShowFull compares against a
  // time that has really advanced.
  runner.RunFor(10);
  int calls = 0;
  ads->ShowFull([&] { ++calls; });
  EXPECT_EQ(first.fullAsked, 1);
  EXPECT_EQ(second.fullAsked, 1);
  EXPECT_EQ(calls, 0) << "the provider calls back when its ad closes";
  EXPECT_FLOAT_EQ(ads->LastTimeShowFull, static_cast<float>(engine.clock.Time()));
  // The ad closes now, and this is the moment when the caller's callback runs.
  second.heldFull();
  EXPECT_EQ(calls, 1);
  ads->ShowBanner();
  EXPECT_EQ(second.bannerAsked, 1);
  // Once the first provider accepts, the count of the second must stay at 1.
  first.banner = true;
  ads->ShowBanner();
  EXPECT_EQ(second.bannerAsked, 1) << "the first provider took it";
  ads->HideBanner();
  // Both providers are asked to hide, although the first one already answers true: hiding does not
  // stop at the first taker as showing does.
  EXPECT_EQ(first.hideAsked + second.hideAsked, 2);
  EXPECT_TRUE(ads->IsRewardReady());
}

// The last show is taken to be at -60, so the 90 seconds are up at time 30. At 29 only 89 have
// passed; at 30.1 it is 90.1 and an ad is due. Showing one then moves the mark to 30.1, so the
// next is not due.
TEST_F(Facade, InterstitialsAreDueNinetySecondsAfterTheLastOneStarted) {
  EXPECT_FLOAT_EQ(ads->LastTimeShowFull, -60);
  runner.RunFor(29);
  EXPECT_FALSE(ads->IsFullDue());
  runner.RunFor(1.1);
  EXPECT_TRUE(ads->IsFullDue());
  Provider().full = true;
  ads->ShowFull();
  EXPECT_FALSE(ads->IsFullDue());
}

// A network whose ads load only when the test says, recording every call in order.
class FakeNetwork : public AdNetwork {
 public:
  // The record of one ad, kept apart from the object that the provider owns. It can still be read
  // after the provider has dropped that ad, as long as the network exists.
  struct Ad {
    std::string unit;
    std::vector<AdRequest> loads;
    bool loaded = false;
    int shows = 0, hides = 0;
  };
  struct Banner : BannerAd {
    Ad* ad;
    void LoadAd(const AdRequest& r) override { ad->loads.push_back(r); }
    void Show() override { ++ad->shows; }
    void Hide() override { ++ad->hides; }
  };
  struct Card : InterstitialAd {
    Ad* ad;
    void LoadAd(const AdRequest& r) override { ad->loads.push_back(r); }
    bool IsLoaded() const override { return ad->loaded; }
    void Show() override { ++ad->shows; }
  };
  struct Clip : RewardedAd {
    Ad* ad;
    void LoadAd(const AdRequest& r) override {
      ad->loads.push_back(r);
      // The clip object is reused for further loads, so a new load makes it unready again. Card
      // does not need this, because a closed card is replaced by a new one with a fresh record.
      ad->loaded = false;
    }
    bool IsLoaded() const override { return ad->loaded; }
    void Show() override { ++ad->shows; }
  };

  std::vector<std::string> calls;
  // Held by pointer so that the addresses kept in Banner, Card and Clip survive when the vector
  // grows.
  std::vector<std::unique_ptr<Ad>> ads;
  // These point at the most recently created ad of each kind. The provider owns the objects, so a
  // pointer must be read again after a replacement.
  Card* card = nullptr;
  Clip* clip = nullptr;
  Banner* banner = nullptr;

  Ad& NewAd(const std::string& unit) {
    ads.push_back(std::make_unique<Ad>());
    ads.back()->unit = unit;
    return *ads.back();
  }
  void Initialize(const std::string& appId) override { calls.push_back("init " + appId); }
  std::unique_ptr<BannerAd> CreateBanner(const std::string& unit, AdSize,
                                         AdPosition position) override {
    // The position is written down only for the bottom, so a banner placed elsewhere would show up
    // as a different call text.
    calls.push_back(std::string("banner ") + unit +
                    (position == AdPosition::Bottom ? " bottom" : ""));
    auto b = std::make_unique<Banner>();
    b->ad = &NewAd(unit);
    banner = b.get();
    return b;
  }
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override {
    calls.push_back("interstitial " + unit);
    auto c = std::make_unique<Card>();
    c->ad = &NewAd(unit);
    card = c.get();
    return c;
  }
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unit) override {
    calls.push_back("rewarded " + unit);
    auto c = std::make_unique<Clip>();
    c->ad = &NewAd(unit);
    clip = c.get();
    return c;
  }
};

class Provider : public ServicesTest {
 protected:
  Provider() {
    auto owned = std::make_unique<FakeNetwork>();
    // The raw pointer is taken before ownership passes to admob, and it is valid as long as admob
    // lives.
    network = owned.get();
    admob = std::make_unique<AdmobAds>(std::move(owned));
    // The order is app, banner, interstitial, reward.
    infor.admob = {"app-1", "banner-1", "card-1", "clip-1"};
  }
  FakeNetwork* network;
  std::unique_ptr<AdmobAds> admob;
  ApiInfor infor;
};

TEST_F(Provider, StartsUpInOrderAndLogsEachStep) {
  admob->Init(infor);
  // Compares the whole list, so an extra, missing or reordered call fails the test.
  EXPECT_EQ(network->calls, (std::vector<std::string>{"init app-1", "banner banner-1 bottom",
                                                      "interstitial card-1", "rewarded clip-1"}));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"admob: Admob init with app id: app-1",
                                                   "admob: Admob init with banner id: banner-1",
                                                   "admob: Admob init with interstitial id: card-1",
                                                   "admob: Admob init with reward id: clip-1"}));
  // Creating an ad does not load it in the fake; the single entry shows that Init asked for the
  // load itself, once per ad.
  for (const auto& ad : network->ads) EXPECT_EQ(ad->loads.size(), 1u) << ad->unit;
}

TEST_F(Provider, AnEmptyIdLeavesItsKindOut) {
  struct Case {
    AdmobInfor ids;
    std::vector<std::string> calls;
  } cases[] = {
      {{"", "b", "c", "r"}, {"banner b bottom", "interstitial c", "rewarded r"}},
      {{"a", "", "c", "r"}, {"init a", "interstitial c", "rewarded r"}},
      {{"a", "b", "", "r"}, {"init a", "banner b bottom", "rewarded r"}},
      {{"a", "b", "c", ""}, {"init a", "banner b bottom", "interstitial c"}},
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<FakeNetwork>();
    FakeNetwork& net = *owned;
    AdmobAds ads(std::move(owned));
    infor.admob = c.ids;
    ads.Init(infor);
    EXPECT_EQ(net.calls, c.calls);
    // Marks all created ads as loaded, so a negative answer below can come only from the kind that
    // was left out.
    for (auto& ad : net.ads) ad->loaded = true;
    bool called = false;
    // Accepted or declined, the callback must not have run yet: an accepted card has not been
    // closed, and a declined request belongs to the caller again.
    EXPECT_EQ(ads.ShowFull([&] { called = true; }), !c.ids.interstitialId.empty());
    EXPECT_FALSE(called) << "the provider never calls back a request it declined";
    EXPECT_EQ(ads.IsRewardReady(), !c.ids.rewardId.empty());
    EXPECT_TRUE(ads.ShowBanner()) << "the banner request counts as handled either way";
  }
}

TEST_F(Provider, RequestsCarryTheTestDevicesAndTheContentRating) {
  // Blank entries are dropped and the others keep their order, leaving dev-A and dev-B.
  infor.device.devives = {"", "dev-A", "", "dev-B"};
  struct Case {
    MaxAdContentRating rating;
    std::vector<std::pair<std::string, std::string>> extras;
  } cases[] = {{MaxAdContentRating::None, {}},
               {MaxAdContentRating::G, {{"max_ad_content_rating", "G"}}},
               {MaxAdContentRating::PG, {{"max_ad_content_rating", "PG"}}},
               {MaxAdContentRating::T, {{"max_ad_content_rating", "T"}}},
               {MaxAdContentRating::MA, {{"max_ad_content_rating", "MA"}}}};
  for (const Case& c : cases) {
    infor.maxAdContentRating = c.rating;
    admob->Init(infor);
    const AdRequest request = admob->GetAdRequest();
    EXPECT_EQ(request.testDevices, (std::vector<std::string>{"dev-A", "dev-B"}));
    EXPECT_EQ(request.extras, c.extras);
    // The reward clip is created last, so this is its newest load, made by the Init call just
    // above.
    EXPECT_EQ(network->ads.back()->loads.back(), request) << "every load gets the request";
  }
}

TEST_F(Provider, AClosedInterstitialIsReplacedBeforeItsCallbackRuns) {
  admob->Init(infor);
  network->card->ad->loaded = true;
  int calls = 0;
  std::size_t cardsWhenCalled = 0;
  ASSERT_TRUE(admob->ShowFull([&] {
    ++calls;
    // Init made four calls on the network, so a fifth at this point means that the replacement was
    // requested before the callback ran.
    cardsWhenCalled = network->calls.size();
  }));
  EXPECT_EQ(network->card->ad->shows, 1);
  EXPECT_EQ(calls, 0);
  // Works on a copy of the handler. Closing replaces the card, and the original function could be
  // destroyed with it while it is still running.
  const auto closed = network->card->OnAdClosed;
  closed();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cardsWhenCalled, 5u) << "a new interstitial was requested first";
  EXPECT_EQ(network->calls.back(), "interstitial card-1");
  // The replacement has a new record whose loaded flag starts out false.
  EXPECT_FALSE(admob->ShowFull({})) << "the new one is still loading";
}

TEST_F(Provider, RewardOnlyWhenEarnedAndTheClipReloadsAfterItCloses) {
  admob->Init(infor);
  FakeNetwork::Clip* clip = network->clip;
  EXPECT_FALSE(admob->IsRewardReady());
  clip->ad->loaded = true;
  std::vector<bool> results;
  ASSERT_TRUE(admob->ShowReward([&](bool r) { results.push_back(r); }));
  // The reward event comes before the close event; the one result is true, and closing adds no
  // second call.
  clip->OnUserEarnedReward();
  clip->OnAdClosed();
  EXPECT_EQ(results, std::vector<bool>{true});
  // One load came from Init and one from the close. The record is the same, which shows that the
  // clip was not created anew.
  EXPECT_EQ(clip->ad->loads.size(), 2u) << "the same clip loads again";
  // The reload cleared this flag, so the second show needs it set again.
  clip->ad->loaded = true;
  ASSERT_TRUE(admob->ShowReward([&](bool r) { results.push_back(r); }));
  clip->OnAdClosed();  // closed early: no reward, no call
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(Provider, AFailedLoadIsLoggedAndNeverRetried) {
  admob->Init(infor);
  network->banner->OnAdFailedToLoad("no fill");
  network->card->OnAdFailedToLoad("timeout");
  network->clip->OnAdFailedToLoad("offline");
  EXPECT_TRUE(log.Contains("admob: banner failed: no fill"));
  EXPECT_TRUE(log.Contains("admob: interstitial failed: timeout"));
  EXPECT_TRUE(log.Contains("admob: reward failed: offline"));
  // Still one load per ad: none of the three failures led to another attempt.
  for (const auto& ad : network->ads) EXPECT_EQ(ad->loads.size(), 1u) << ad->unit;
  EXPECT_FALSE(admob->IsRewardReady());
  // With isDebug off the same failure adds no line to the log.
  admob->isDebug = false;
  const std::size_t lines = log.Lines().size();
  network->clip->OnAdFailedToLoad("again");
  EXPECT_EQ(log.Lines().size(), lines) << "debug logging off";
}

// The house network behind the facade, in a scene with the default record.
class HouseAds : public ServicesTest {
 protected:
  // Called by the tests themselves, not by the constructor, because some must change settings or
  // add scene objects first. One frame is stepped before the two services are looked up.
  void Build() {
    engine.scene.BeginLoad();
    BuildServices(engine.scene);
    engine.scene.EndLoad();
    runner.StepFrames(1);
    ads = AdsManager::Instance.Get();
    presenter = HouseAdPresenter::Find();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(presenter, nullptr);
  }
  // Runs a little past the load time, so the result does not hang on the exact frame in which
  // loading ends.
  void Loaded() { runner.RunFor(HouseAdPresenter::settings.loadSeconds + 0.1); }
  AdsManager* ads = nullptr;
  HouseAdPresenter* presenter = nullptr;
};

TEST_F(HouseAds, ANewUserGetsTheBannerTheCardAndTheClipAfterAMoment) {
  Build();
  // The request is made while the banner still loads and is not repeated; the banner must appear
  // by itself once it is ready.
  ads->ShowBanner();
  EXPECT_FALSE(presenter->IsBannerVisible()) << "still loading";
  EXPECT_FALSE(ads->IsRewardReady());
  Loaded();
  EXPECT_TRUE(presenter->IsBannerVisible());
  EXPECT_TRUE(ads->IsRewardReady());
  ads->HideBanner();
  EXPECT_FALSE(presenter->IsBannerVisible());
  int closed = 0;
  // Input is claimed by the full-screen card alone, not by a loaded but hidden one.
  EXPECT_FALSE(HouseAdPresenter::TakesInput());
  ads->ShowFull([&] { ++closed; });
  EXPECT_TRUE(presenter->IsFullScreenVisible());
  EXPECT_TRUE(HouseAdPresenter::TakesInput());
  EXPECT_EQ(log.WarningCount(), 0);
}

TEST_F(HouseAds, TheCardClosesOnlyAfterItsWaitAndCallsBackOnceAfterwards) {
  Build();
  Loaded();
  int closed = 0;
  ads->ShowFull([&] { ++closed; });
  ASSERT_TRUE(presenter->IsFullScreenVisible());
  engine.clock.SetTimeScale(0);  // a paused game: the card still counts down
  // The press comes after about one second at 60 frames a second, so cardClosableAfter has to be
  // longer than that for this check to hold.
  runner.StepFrames(60);
  presenter->PressClose();
  runner.StepFrames(1);
  EXPECT_TRUE(presenter->IsFullScreenVisible()) << "not closable yet";
  EXPECT_EQ(closed, 0);
  // The wait is turned into frames at 60 a second. Together with the 61 frames already stepped,
  // the card is then past its waiting time.
  runner.StepFrames(static_cast<int>(HouseAdPresenter::settings.cardClosableAfter * 60));
  presenter->PressClose();
  EXPECT_EQ(closed, 0) << "the event comes from the next frame, not from the press";
  runner.StepFrames(1);
  EXPECT_FALSE(presenter->IsFullScreenVisible());
  EXPECT_EQ(closed, 1);
  // Another second must not bring a second callback. It also passes before the next card is
  // requested below.
  runner.StepFrames(60);
  EXPECT_EQ(closed, 1);
  ads->ShowFull([&] { ++closed; });
  EXPECT_TRUE(presenter->IsFullScreenVisible()) << "a new card loaded after the close";
}

TEST_F(HouseAds, TheClipRewardsWhenItEndsAndNotWhenSkipped) {
  Build();
  Loaded();
  std::vector<bool> results;
  ads->ShowReward([&](bool r) { results.push_back(r); });
  ASSERT_TRUE(presenter->IsFullScreenVisible());
  // Stops half a second before the end; the 0.6 seconds that follow take the clip 0.1 past it. It
  // then closes by itself, without a press.
  runner.RunFor(HouseAdPresenter::settings.clipSeconds - 0.5);
  EXPECT_TRUE(results.empty());
  EXPECT_GT(presenter->SecondsLeft(), 0);
  runner.RunFor(0.6);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(presenter->IsFullScreenVisible());
  Loaded();
  ASSERT_TRUE(ads->IsRewardReady()) << "the clip loaded again";
  ads->ShowReward([&](bool r) { results.push_back(r); });
  // Skips the clip after one second and then waits a full clip length, so a clip that was still
  // counting would have paid its reward by then.
  runner.RunFor(1);
  presenter->PressClose();
  runner.RunFor(HouseAdPresenter::settings.clipSeconds);
  EXPECT_EQ(results, std::vector<bool>{true}) << "skipped: no reward and no call";
  EXPECT_FALSE(presenter->IsFullScreenVisible());
}

TEST_F(HouseAds, FailingLoadsAreLoggedAndTheKindsStayUnavailable) {
  // Set before Build because the first loads begin while the services start up.
  HouseAdPresenter::settings.failLoads = true;
  Build();
  runner.RunFor(5);
  EXPECT_EQ(Count("admob: banner failed: "), 1);
  EXPECT_EQ(Count("admob: interstitial failed: "), 1);
  EXPECT_EQ(Count("admob: reward failed: "), 1);
  // Loads could succeed from here on, so a reward that is still not ready shows that no new
  // attempt was made.
  HouseAdPresenter::settings.failLoads = false;
  runner.RunFor(5);
  EXPECT_FALSE(ads->IsRewardReady()) << "no retry after a failed first load";
  int closed = 0;
  ads->ShowFull([&] { ++closed; });
  EXPECT_EQ(closed, 1) << "no interstitial: the facade calls back at once";
  ads->ShowBanner();
  runner.StepFrames(2);
  EXPECT_FALSE(presenter->IsBannerVisible());
}

TEST_F(HouseAds, AnUnknownUnitFailsItsLoad) {
  // A provider of its own, without the scene's services. Its reward unit is one that the house
  // network does not know.
  AdmobAds admob;
  ApiInfor infor;
  infor.admob.rewardId = "someone-elses-unit";
  admob.Init(infor);
  runner.RunFor(1);
  EXPECT_TRUE(
      log.Contains("admob: reward failed: no house creative for unit \"someone-elses-unit\""));
  EXPECT_FALSE(admob.IsRewardReady());
}

TEST_F(HouseAds, TheCardIsDrawnOverTheGameAndTakesThePointerFirst) {
  Object& canvas = engine.scene.CreateObject("GameCanvas");
  canvas.Add<UiCanvas>().layer = 50;
  Object& button = engine.scene.CreateObject("GameButton", &canvas);
  // The button is as large as the 1280 by 720 screen, so the press at (640, 300) would reach it if
  // nothing lay above.
  UiRect& rect = PlaceUi(button, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  (void)rect;
  button.Add<UiImage>().color = {1, 0, 0, 1};
  int gameClicks = 0;
  button.Add<UiButton>().onClick = [&] { ++gameClicks; };
  Build();
  Loaded();
  UiPointerRouter router(engine.scene);
  // The router gets the same size as the picture rendered below, so pointer and pixel positions
  // agree.
  router.SetScreenSize({1280, 720});
  ads->ShowFull();
  runner.StepFrames(1);
  router.PointerDown(1, {640, 300});
  router.PointerUp(1, {640, 300});
  EXPECT_EQ(gameClicks, 0) << "the card covers the screen";
  const Image shot = RenderOffscreen(engine.scene, engine.atlas, 1280, 720);
  const std::uint8_t* centre = shot.At(640, 300);
  // Index 0 is red and index 2 is blue. The button's pure red would give a high first value and a
  // blue of 0, failing both checks.
  EXPECT_LT(centre[0], 90) << "the card's cobalt, not the red game button";
  EXPECT_GT(centre[2], 150);
  runner.RunFor(HouseAdPresenter::settings.cardClosableAfter + 0.1);
  // 360 is half the screen's height, so the press lands at y = 528.
  router.PointerDown(1, {640, 360 + 220 - 52});  // the close button near the card's bottom
  router.PointerUp(1, {640, 360 + 220 - 52});
  runner.StepFrames(1);
  EXPECT_FALSE(presenter->IsFullScreenVisible());
  // The same spot as in the first press, which now counts as the button's one click.
  router.PointerDown(1, {640, 300});
  router.PointerUp(1, {640, 300});
  EXPECT_EQ(gameClicks, 1) << "with the card gone the game takes the pointer again";
}

// The banner never lies over the field: below it when there is room, beside it when the field
// reaches the bottom, and not at all when neither side has room for a readable banner.
TEST_F(HouseAds, TheBannerKeepsClearOfTheField) {
  struct Case {
    const char* what;
    Vec2 screen;
    std::optional<Aabb> field;
    bool shown;
  };
  // In the wide case the field leaves 440 on either side; in the tall one it ends at 1000, leaving
  // 280 below. The last field leaves nothing, so the banner must hide.
  const Case cases[] = {
      {"no field", {1280, 720}, std::nullopt, true},
      {"a wide screen, the field from top to bottom",
       {1600, 720},
       Aabb{{440, 0}, {1160, 720}},
       true},
      {"a tall screen, room under the field", {720, 1280}, Aabb{{0, 280}, {720, 1000}}, true},
      {"the field fills the screen", {1280, 720}, Aabb{{0, 0}, {1280, 720}}, false},
  };
  Build();
  Loaded();
  ads->ShowBanner();
  Object* banner = presenter->GetObject().FindChild("Banner");
  ASSERT_NE(banner, nullptr);
  for (const Case& c : cases) {
    // Each case sets its own field and screen size, and the frame stepped afterwards lets the
    // banner take its new place.
    HouseAdPresenter::settings.keepClear = [&c](Vec2) { return c.field; };
    engine.app.SetScreenSize(c.screen);
    runner.StepFrames(1);
    ASSERT_EQ(presenter->IsBannerVisible(), c.shown) << c.what;
    // A hidden banner has no place to check.
    if (!c.shown) continue;
    UiNode node;
    ASSERT_TRUE(FindUiNode(*banner, c.screen, node)) << c.what;
    const Aabb& box = node.screen;
    EXPECT_GE(box.min.x, 0) << c.what;
    EXPECT_GE(box.min.y, 0) << c.what;
    EXPECT_LE(box.max.x, c.screen.x) << c.what;
    EXPECT_LE(box.max.y, c.screen.y) << c.what;
    EXPECT_GT(box.max.x - box.min.x, 200) << c.what << ": big enough to read";
    if (c.field) {
      // The comparisons are strict, so a banner that merely touches the field does not overlap it:
      // with a field ending at x = 1160, a box starting at 1160 is beside it.
      const bool overlaps = box.min.x < c.field->max.x && box.max.x > c.field->min.x &&
                            box.min.y < c.field->max.y && box.max.y > c.field->min.y;
      EXPECT_FALSE(overlaps) << c.what;
    }
  }
}

}  // namespace
}  // namespace bf::test
