/*
 * Drives the ad controller of the "AdsHome" scene against a recording ad service and compares the
 * list of ad calls, the analytics events and the reward counters. Loading the scene creates the
 * controller and sets the static instance; the first frame then initialises the service, and
 * StartController does both for tests that need it ready. A successful show leads to one
 * impression event, while a refused one leaves just its call in the list. The controller's static
 * members are shared by all tests in the process, so each test relies on the fixture to reset
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/ads_controller.h"
#include "services_fixture.h"

namespace tandrel {
namespace {

using testing::Describe;
using testing::ServicesFixture;

// The controller from the fixture scene, started (so initialised).
AdsController& StartController(ServicesFixture& f) {
    // Loading alone is not enough: the instance exists from then on, but the service is configured
    // in the first frame, and requests made before that are ignored.
    f.Load("AdsHome");
    f.Frames(1);
    return *AdsController::instance;
}

// --- Initialisation and the single instance ---------------------------------------------

TEST(AdsControllerInit, ConfiguresTheServiceOnceItStarts) {
    ServicesFixture f;
    f.Load("AdsHome");
    ASSERT_NE(AdsController::instance, nullptr);
    EXPECT_TRUE(f.AdCalls().empty());  // created, not yet started
    f.Frames(1);
    EXPECT_EQ(f.AdCalls(), std::vector<std::string>{"init"});
    EXPECT_TRUE(f.Ads.DeliverOnMainThread());
    EXPECT_EQ(f.Ads.Consent(), ConsentStatus::Accepted);
    EXPECT_EQ(f.Ads.SaleOfData(), SaleOfDataStatus::OptIn);
    // The manager exists once the first frame has run; other tests use it to show an ad without
    // going through the controller.
    EXPECT_NE(AdsController::_manager, nullptr);
}

// All three kinds of request are tried between creation and the first frame. None may reach the
// service, run the reward action, leave a banner behind or log an error.
TEST(AdsControllerInit, RequestsBeforeInitAreIgnoredSilently) {
    ServicesFixture f;
    f.Load("AdsHome");  // created: the first frame, and so Init, has not run yet
    AdsController& ads = *AdsController::instance;
    int rewards = 0;
    ads.ShowInterstitial();
    ads.ShowRewarded([&rewards] { ++rewards; });
    ads.ShowBanner2();
    EXPECT_TRUE(f.AdCalls().empty());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(AdsController::_lastAdView, nullptr);
    EXPECT_TRUE(f.Analytics.Events().empty());
    EXPECT_FALSE(f.AnyErrorLine());
}

TEST(AdsControllerInit, SurvivesSceneLoadsAndKeepsTheFirstInstance) {
    ServicesFixture f;
    AdsController& first = StartController(f);
    // The address of the first controller is compared after each load, so a replacement under the
    // same object name would be noticed.
    ASSERT_TRUE(f.E->LoadSceneNow("Elsewhere"));
    f.Frames(1);
    EXPECT_EQ(AdsController::instance, &first);
    EXPECT_EQ(f.E->Find("AdsController"), &first.GetObject());

    // The scene that holds a controller loaded again: the newcomer initialises the service
    // again but does not take over, and it goes with its scene.
    ASSERT_TRUE(f.E->LoadSceneNow("AdsHome"));
    f.Frames(1);
    EXPECT_EQ(AdsController::instance, &first);
    // The call list covers the whole fixture, so it holds one "init" from the first controller and
    // one from the newcomer.
    EXPECT_EQ(f.AdCalls(), (std::vector<std::string>{"init", "init"}));
    ASSERT_TRUE(f.E->LoadSceneNow("Elsewhere"));
    f.Frames(1);
    EXPECT_EQ(AdsController::instance, &first);

    // The service built by the newcomer still reports its impressions.
    AdsController::instance->ShowInterstitial();
    // Exactly one event is expected: none would mean the reporting went away with the newcomer's
    // scene, and two would mean both initialisations still report the same impression.
    ASSERT_EQ(f.Analytics.Events().size(), 1U);
    EXPECT_EQ(f.Analytics.Events()[0].Name, analytics_names::kEventAdImpression);
    EXPECT_FALSE(f.AnyErrorLine());
}

// --- Impression events ------------------------------------------------------------------

struct ImpressionCase {
    const char* Label;
    AdType Show;
    PriceAccuracy Accuracy;
    // Price for a thousand impressions. The event's "value" is a thousandth of it: 2.5 gives
    // 0.0025 and 12.0 gives 0.012.
    double Cpm;
    std::vector<AnalyticsParameter> Expected;
};

// The third case has the same Cpm as the first but an undisclosed price: "value" is then left out
// rather than sent as zero, and the accuracy still follows, which leaves four parameters instead
// of five.
TEST(AdsControllerRevenue, ImpressionEventCarriesItsParametersInOrder) {
    const std::vector<ImpressionCase> cases{
        {"interstitial, bid",
         AdType::Interstitial,
         PriceAccuracy::Bid,
         2.5,
         {{"ad_format", std::string("Interstitial")},
          {"ad_source", std::string("Headless")},
          {"currency", std::string("USD")},
          {"value", 0.0025},
          {"PriceAccuracy", std::string("Bid")}}},
        {"rewarded, floor",
         AdType::Rewarded,
         PriceAccuracy::Floor,
         12.0,
         {{"ad_format", std::string("Rewarded")},
          {"ad_source", std::string("Headless")},
          {"currency", std::string("USD")},
          {"value", 0.012},
          {"PriceAccuracy", std::string("Floor")}}},
        {"rewarded, undisclosed price",
         AdType::Rewarded,
         PriceAccuracy::Undisclosed,
         2.5,
         {{"ad_format", std::string("Rewarded")},
          {"ad_source", std::string("Headless")},
          {"currency", std::string("USD")},
          {"PriceAccuracy", std::string("Undisclosed")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        ServicesFixture f;
        AdsController& ads = StartController(f);
        // Accuracy and price are set before the show, because the impression is reported while the
        // ad is being shown: the event is expected right afterwards, with no frame in between.
        f.Ads.Accuracy = c.Accuracy;
        f.Ads.Cpm = c.Cpm;
        if (c.Show == AdType::Interstitial) {
            ads.ShowInterstitial();
        } else {
            ads.ShowRewarded([] {});
        }
        ASSERT_EQ(f.Analytics.Events().size(), 1U);
        EXPECT_EQ(f.Analytics.Events()[0].Name, "ad_impression");
        // Comparing the descriptions checks order, names, value types and values in one step, and
        // a failure prints them readably.
        EXPECT_EQ(Describe(f.Analytics.Events()[0].Parameters), Describe(c.Expected));
    }
}

TEST(AdsControllerRevenue, AnAdThatCannotBeShownReportsNothing) {
    ServicesFixture f;
    AdsController& ads = StartController(f);
    f.Ads.SetReady(AdType::Interstitial, false);
    f.Ads.SetReady(AdType::Rewarded, false);
    f.Ads.SetReady(AdType::Banner, false);
    int rewards = 0;
    ads.ShowInterstitial();
    ads.ShowRewarded([&rewards] { ++rewards; });
    ads.ShowBanner2();
    // The requests do reach the service, so each kind is in the list once; it is the refusal that
    // keeps events and rewards from following.
    EXPECT_EQ(f.AdCalls(), (std::vector<std::string>{"init", "interstitial", "rewarded", "banner"}));
    EXPECT_TRUE(f.Analytics.Events().empty());
    EXPECT_EQ(rewards, 0);
}

// --- Rewarded ads -----------------------------------------------------------------------

struct RewardedCase {
    const char* Label;
    bool FirstReady;
    RecordingAds::RewardedOutcome FirstOutcome;
    // How often the first action has run by the end of the test, including after two later
    // completions.
    int FirstRunsExpected;
};

// A first request that ends without a completion must not leave its action waiting, or the second
// completion would run both. In the third case the first action has already run once and must stay
// at one.
TEST(AdsControllerRewarded, OnlyTheLatestRequestsActionRunsOnCompletion) {
    using Outcome = RecordingAds::RewardedOutcome;
    const std::vector<RewardedCase> cases{
        {"first ad not ready", false, Outcome::Complete, 0},
        {"first ad closed early", true, Outcome::Close, 0},
        {"first ad completed", true, Outcome::Complete, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        ServicesFixture f;
        AdsController& ads = StartController(f);
        int first = 0;
        int second = 0;
        // Readiness and outcome are set before each request, because the recording service plays
        // the ad to its end inside ShowRewarded; the counters are read without running a frame.
        f.Ads.SetReady(AdType::Rewarded, c.FirstReady);
        f.Ads.SetRewardedOutcome(c.FirstOutcome);
        ads.ShowRewarded([&first] { ++first; });
        f.Ads.SetReady(AdType::Rewarded, true);
        f.Ads.SetRewardedOutcome(Outcome::Complete);
        ads.ShowRewarded([&second] { ++second; });
        EXPECT_EQ(first, c.FirstRunsExpected);
        EXPECT_EQ(second, 1);

        // The latest action stays subscribed until the next request replaces it.
        AdsController::_manager->Show(AdType::Rewarded);
        EXPECT_EQ(first, c.FirstRunsExpected);
        EXPECT_EQ(second, 2);
    }
}

// --- Banner -----------------------------------------------------------------------------

TEST(AdsControllerBanner, ReloadHidesAnyBannerAndShowsANewOneAfterAFifthOfASecond) {
    struct Case {
        const char* Label;
        bool BannerBefore;
        std::vector<std::string> AtOnce;  // calls after the reload's first step
        std::vector<std::string> After;   // calls once the new banner is up
    };
    const std::vector<Case> cases{
        {"no banner yet", false, {"init"}, {"init", "banner"}},
        {"a banner shown", true, {"init", "banner", "banner_hide"}, {"init", "banner", "banner_hide", "banner"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        ServicesFixture f;
        AdsController& ads = StartController(f);
        if (c.BannerBefore) ads.ShowBanner2();

        // The routine's first step runs inside StartRoutine: the old banner is hidden and
        // _lastAdView cleared before any frame passes, which is why the checks below need none.
        ASSERT_TRUE(ads.StartRoutine("BannerReloader"));
        const double requested = f.E->Time();
        EXPECT_EQ(f.AdCalls(), c.AtOnce);
        EXPECT_EQ(AdsController::_lastAdView, nullptr);

        // At 30 frames a second five frames are about 0.167 s, short of the 0.2 s wait, so the
        // call list must not have changed.
        f.Frames(5);  // 5/30 s: still waiting
        EXPECT_EQ(f.AdCalls(), c.AtOnce);
        f.Frames(1);  // 6/30 s = 0.2 s
        EXPECT_EQ(f.AdCalls(), c.After);
        // The time of the last recorded call is measured against the request, which checks the
        // wait itself and not just the frame it ended in.
        EXPECT_NEAR(f.Ads.Calls().back().Time - requested, 0.2, 1e-6);
        EXPECT_NE(AdsController::_lastAdView, nullptr);

        // Each banner presented is one impression, format "Banner".
        const size_t banners = c.BannerBefore ? 2 : 1;
        // With a banner shown beforehand there are two impressions, the old one and the reloaded
        // one; hiding a banner adds no event. The last event belongs to the new banner.
        ASSERT_EQ(f.Analytics.Events().size(), banners);
        EXPECT_EQ(Describe(f.Analytics.Events().back().Parameters.front()), "ad_format=string:Banner");
    }
}

// Both reloads start before any banner is up, so neither has anything to hide at first. After the
// wait each shows one, and the hide between the two shows takes the first down again, so one
// banner is left.
TEST(AdsControllerBanner, OverlappingReloadsLeaveOneBannerUp) {
    ServicesFixture f;
    AdsController& ads = StartController(f);
    ads.ShowBanner();
    ads.ShowBanner();
    // 0.3 s is longer than the 0.2 s wait, so both routines have finished by the time the list is
    // compared.
    f.Run(0.3);
    EXPECT_EQ(f.AdCalls(), (std::vector<std::string>{"init", "banner", "banner_hide", "banner"}));
}

TEST(AdsControllerBanner, ShowBannerIsTheReloaderByName) {
    ServicesFixture f;
    AdsController& ads = StartController(f);
    // The call goes by method name, and the check that follows shows that it started the routine
    // registered as "BannerReloader", the same one the reload test starts directly.
    ASSERT_TRUE(ads.Call("ShowBanner"));
    EXPECT_TRUE(ads.IsRoutineRunning("BannerReloader"));
    f.Run(0.25);
    EXPECT_EQ(f.AdCalls(), (std::vector<std::string>{"init", "banner"}));
}

}  // namespace
}  // namespace tandrel
