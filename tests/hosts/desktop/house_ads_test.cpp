#include "hosts/desktop/house_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "hosts/headless/recording_services.h"
#include "services/ads_controller.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

constexpr ScreenSize kScreen{540, 960};

// House ads on a clock the test moves by hand, with a journal of what the game is told.
struct HouseAdsTest : ::testing::Test {
    double now = 100;
    std::vector<std::string> journal;
    HouseAds ads{{2.5, PriceAccuracy::Bid, 3, 5},
                 [this] { return now; },
                 [this](bool gained) { journal.push_back(gained ? "focus gained" : "focus lost"); }};
    std::shared_ptr<IAdManager> manager = ads.BuildManager(HouseAds::kManagerId);

    void SetUp() override {
        ASSERT_NE(manager, nullptr);
        manager->SubscribeInterstitialOpening(
            [this](const ImpressionData& d) { journal.push_back("opened " + Describe(d)); });
        manager->SubscribeRewardedOpening(
            [this](const ImpressionData& d) { journal.push_back("opened " + Describe(d)); });
    }
    static std::string Describe(const ImpressionData& d) {
        return std::string(AdTypeName(d.Format)) + " " + d.NetworkName + " " + std::to_string(d.Cpm).substr(0, 4) +
               " " + PriceAccuracyName(d.Accuracy);
    }
    // A click (press and release) at an engine position.
    void Click(Vec2 at) {
        ads.HandlePointer({PointerEvent::Kind::Down, kMousePointer, at}, kScreen);
        ads.HandlePointer({PointerEvent::Kind::Up, kMousePointer, at}, kScreen);
    }
    Vec2 CloseButton() const {
        const Rect r = HouseAds::LayoutFor(kScreen).Close;
        return {(r.Left + r.Right) / 2, (r.Bottom + r.Top) / 2};
    }
};

TEST_F(HouseAdsTest, InterstitialTakesFocusUntilItsCloseButtonEndsIt) {
    manager->Show(AdType::Interstitial);
    ASSERT_TRUE(ads.FullScreen().has_value());
    EXPECT_EQ(ads.SecondsLeft(), 3);
    EXPECT_FALSE(ads.CanClose());
    Click(CloseButton());  // the button is not there during the countdown
    now += 2.99;
    EXPECT_TRUE(ads.HandleBack()) << "the game does not see Back while an ad covers it";
    EXPECT_TRUE(ads.FullScreen().has_value()) << "and Back cannot close it early either";
    now += 0.02;
    EXPECT_TRUE(ads.CanClose());
    Click(CloseButton());
    EXPECT_FALSE(ads.FullScreen().has_value());
    const std::vector<std::string> expected{"focus lost", "opened Interstitial House 2.50 Bid", "focus gained"};
    EXPECT_EQ(journal, expected);
}

TEST_F(HouseAdsTest, RewardedPaysOnlyWhenItsCountdownEnds) {
    struct Case {
        double CloseAfter;
        int Rewards;
    };
    for (const Case c : {Case{0.5, 0}, Case{4.99, 0}, Case{5.0, 1}, Case{9.0, 1}}) {
        int rewards = 0;
        const auto id = manager->SubscribeRewardedCompleted([&rewards] { ++rewards; });
        manager->Show(AdType::Rewarded);
        ASSERT_TRUE(ads.CanClose()) << "a rewarded ad can always be closed";
        // The frames of the ad's life: the reward is given once, however often they check.
        for (int step = 0; step * 0.5 < c.CloseAfter; ++step) {
            now += std::min(0.5, c.CloseAfter - step * 0.5);
            ads.Update();
        }
        ads.Update();
        ads.Close();
        EXPECT_EQ(rewards, c.Rewards) << "closed after " << c.CloseAfter << " s";
        EXPECT_FALSE(ads.FullScreen().has_value());
        manager->UnsubscribeRewardedCompleted(id);
    }
}

TEST_F(HouseAdsTest, FullScreenAdTakesEveryPointerEventAndOnlyAClickOnCloseCloses) {
    EXPECT_FALSE(ads.HandlePointer({PointerEvent::Kind::Down, kMousePointer, {100, 500}}, kScreen))
        << "nothing shows: the game gets it";
    manager->Show(AdType::Rewarded);
    EXPECT_TRUE(ads.HandlePointer({PointerEvent::Kind::Down, kMousePointer, {100, 500}}, kScreen));
    EXPECT_TRUE(ads.HandlePointer({PointerEvent::Kind::Up, kMousePointer, CloseButton()}, kScreen));
    EXPECT_TRUE(ads.FullScreen().has_value()) << "a press elsewhere that ends on the button is no click";
    Click(CloseButton());
    EXPECT_FALSE(ads.FullScreen().has_value());
}

TEST_F(HouseAdsTest, SecondRequestWhileOneShowsIsIgnored) {
    manager->Show(AdType::Interstitial);
    manager->Show(AdType::Rewarded);
    EXPECT_EQ(ads.FullScreen()->Kind, AdType::Interstitial);
    EXPECT_EQ(journal.size(), 2u) << "one focus loss, one impression";
}

TEST_F(HouseAdsTest, BannerShowsWhileActiveAndReportsEachPresentation) {
    auto banner = manager->CreateBanner(BannerSize::Adaptive);
    int presented = 0;
    banner->SubscribePresented([&](IBannerView&, const ImpressionData& d) {
        ++presented;
        EXPECT_EQ(d.Format, AdType::Banner);
        EXPECT_EQ(d.NetworkName, "House");
    });
    const Vec2 onStrip{270, 10};
    EXPECT_FALSE(ads.HandlePointer({PointerEvent::Kind::Down, kMousePointer, onStrip}, kScreen));
    banner->SetPosition(BannerPosition::BottomCenter);
    banner->Activate();
    EXPECT_TRUE(ads.BannerVisible());
    EXPECT_TRUE(ads.HandlePointer({PointerEvent::Kind::Down, kMousePointer, onStrip}, kScreen)) << "a tap on the strip";
    EXPECT_FALSE(ads.HandlePointer({PointerEvent::Kind::Down, kMousePointer, {270, 500}}, kScreen));
    banner->Deactivate();
    EXPECT_FALSE(ads.BannerVisible());
    banner->Activate();
    banner->Dispose();
    banner->Activate();
    EXPECT_FALSE(ads.BannerVisible()) << "a disposed banner stays down";
    EXPECT_EQ(presented, 2);
}

TEST(HouseAdsService, UnknownManagerIdBuildsNothingAndBannersOutliveTheService) {
    std::shared_ptr<IBannerView> banner;
    {
        HouseAds ads(
            {}, [] { return 0.0; }, nullptr);
        EXPECT_EQ(ads.BuildManager("other"), nullptr);
        banner = ads.BuildManager(ads.ConfiguredManagerIds().front())->CreateBanner(BannerSize::Adaptive);
        banner->Activate();
    }
    banner->Deactivate();  // the game may hold its banner past the service: no harm done
    banner->Activate();
}

// The whole road from the game's ads controller: its impression event carries the house
// network and the configured price.
TEST(HouseAdsService, AdsControllerReportsHouseImpressions) {
    AdsController::ResetForNewRun();
    testing::EngineFixture f;
    double now = 0;
    HouseAds ads(
        {2.5, PriceAccuracy::Bid, 3, 5}, [&now] { return now; },
        [&f](bool gained) { f.E->GetInput().QueueFocus(gained); });
    f.E->GetPlatform().Ads = &ads;
    Object& root = f.E->CreateRoot("AdsController");
    auto& controller = root.AddComponent<AdsController>();
    f.Frames(1);
    controller.ShowInterstitial();
    ASSERT_EQ(f.Analytics.Events().size(), 1u);
    const auto& event = f.Analytics.Events()[0];
    EXPECT_EQ(event.Name, analytics_names::kEventAdImpression);
    ASSERT_EQ(event.Parameters.size(), 5u);
    EXPECT_EQ(std::get<std::string>(event.Parameters[1].Value), "House");
    EXPECT_DOUBLE_EQ(std::get<double>(event.Parameters[3].Value), 0.0025);
    EXPECT_EQ(std::get<std::string>(event.Parameters[4].Value), "Bid");
    f.Frames(1);
    EXPECT_EQ(f.E->GetInput().FrameFocusChanges(), std::vector<bool>{false});
    AdsController::ResetForNewRun();
}

}  // namespace
}  // namespace tandrel
