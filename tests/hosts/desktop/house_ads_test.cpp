#include "hosts/desktop/house_ads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <string>
#include <vector>

#include "desktop_test_support.h"
#include "engine/engine.h"
#include "hosts/desktop/house_ads_view.h"
#include "hosts/desktop/text_renderer.h"
#include "hosts/headless/recording_services.h"
#include "platform/language.h"
#include "services/ads_controller.h"
#include "sim/sim_harness.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

// A portrait screen; positions are the engine's, with y = 0 at the bottom.
constexpr ScreenSize kScreen{540, 960};

// House ads on a clock the test moves by hand, with a journal of what the game is told.
struct HouseAdsTest : ::testing::Test {
    // The clock starts at 100 and not at 0, so an ad must count from the moment it was shown.
    double now = 100;
    std::vector<std::string> journal;
    // The settings used below: a price of 2.5 per thousand impressions reported as a bid, 3
    // seconds before an interstitial may close and 5 seconds until a rewarded ad pays.
    HouseAds ads{{2.5, PriceAccuracy::Bid, 3, 5},
                 [this] { return now; },
                 [this](bool gained) { journal.push_back(gained ? "focus gained" : "focus lost"); }};
    // Built from ads, so it has to be declared after it.
    std::shared_ptr<IAdManager> manager = ads.BuildManager(HouseAds::kManagerId);

    void SetUp() override {
        ASSERT_NE(manager, nullptr);
        manager->SubscribeInterstitialOpening(
            [this](const ImpressionData& d) { journal.push_back("opened " + Describe(d)); });
        manager->SubscribeRewardedOpening(
            [this](const ImpressionData& d) { journal.push_back("opened " + Describe(d)); });
    }
    // One line for the journal. std::to_string gives 2.500000 for the price and the first four
    // characters keep 2.50, so an interstitial reads "Interstitial House 2.50 Bid".
    static std::string Describe(const ImpressionData& d) {
        return std::string(AdTypeName(d.Format)) + " " + d.NetworkName + " " + std::to_string(d.Cpm).substr(0, 4) +
               " " + PriceAccuracyName(d.Accuracy);
    }
    // A click (press and release) at an engine position.
    void Click(Vec2 at) {
        ads.HandlePointer({PointerEvent::Kind::Down, kMousePointer, at}, kScreen);
        ads.HandlePointer({PointerEvent::Kind::Up, kMousePointer, at}, kScreen);
    }
    // Asks the layout for the button's rectangle and takes its centre, so the tests do not depend
    // on where the button is.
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
    // The two steps add up to 3.01 seconds and land just before and just after the end of the 3
    // second countdown.
    now += 2.99;
    EXPECT_TRUE(ads.HandleBack()) << "the game does not see Back while an ad covers it";
    EXPECT_TRUE(ads.FullScreen().has_value()) << "and Back cannot close it early either";
    now += 0.02;
    EXPECT_TRUE(ads.CanClose());
    Click(CloseButton());
    EXPECT_FALSE(ads.FullScreen().has_value());
    // Focus goes before the opening is reported and comes back on closing. The early click and
    // Back leave no entry.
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
    // A rewarded ad is used because its button works at once, so a click that fails here fails for
    // where it was pressed and not for a countdown.
    EXPECT_TRUE(ads.HandlePointer({PointerEvent::Kind::Down, kMousePointer, {100, 500}}, kScreen));
    EXPECT_TRUE(ads.HandlePointer({PointerEvent::Kind::Up, kMousePointer, CloseButton()}, kScreen));
    EXPECT_TRUE(ads.FullScreen().has_value()) << "a press elsewhere that ends on the button is no click";
    Click(CloseButton());
    EXPECT_FALSE(ads.FullScreen().has_value());
}

// Once a rewarded ad has paid, "Continue" on its card closes it as the close button does;
// before, and on an interstitial, the spot is the ad's like any other.
TEST_F(HouseAdsTest, ContinueAfterTheRewardClosesTheAd) {
    const Rect r = HouseAds::LayoutFor(kScreen).Continue;
    const Vec2 next{(r.Left + r.Right) / 2, (r.Bottom + r.Top) / 2};
    int rewards = 0;
    manager->SubscribeRewardedCompleted([&rewards] { ++rewards; });
    manager->Show(AdType::Rewarded);
    EXPECT_FALSE(ads.CanContinue());
    Click(next);
    EXPECT_TRUE(ads.FullScreen().has_value()) << "no Continue before the reward";
    now += 5;
    ads.Update();
    EXPECT_EQ(ads.StatusText(), "Reward earned");
    EXPECT_TRUE(ads.CanContinue());
    Click(next);
    EXPECT_FALSE(ads.FullScreen().has_value());
    EXPECT_EQ(rewards, 1);

    manager->Show(AdType::Interstitial);
    now += 10;
    EXPECT_FALSE(ads.CanContinue());
    Click(next);
    EXPECT_TRUE(ads.FullScreen().has_value()) << "an interstitial closes by its close button only";
    Click(CloseButton());
    EXPECT_FALSE(ads.FullScreen().has_value());
}

// On every shape of screen the card keeps its 2 : 3, lies inside the screen and off the close
// button, and Continue lies on the card, a finger's size at least.
TEST(HouseAdsLayout, TheCardFitsBesideTheCloseButtonOnEveryScreen) {
    for (const ScreenSize s :
         {ScreenSize{540, 960}, ScreenSize{768, 1024}, ScreenSize{1080, 1920}, ScreenSize{1920, 1080},
          ScreenSize{2560, 1080}, ScreenSize{320, 320}, ScreenSize{200, 4000}, ScreenSize{4000, 200}}) {
        const HouseAds::Layout l = HouseAds::LayoutFor(s);
        const std::string name = std::to_string(s.Width) + "x" + std::to_string(s.Height);
        EXPECT_NEAR(l.Card.Height() / l.Card.Width(), 1.5, 0.01) << name;
        EXPECT_GE(l.Card.Left, 0) << name;
        EXPECT_GE(l.Card.Bottom, 0) << name;
        EXPECT_LE(l.Card.Right, static_cast<float>(s.Width)) << name;
        EXPECT_LE(l.Card.Top, static_cast<float>(s.Height)) << name;
        const bool apart = l.Card.Right <= l.Close.Left || l.Card.Top <= l.Close.Bottom;
        EXPECT_TRUE(apart) << name << ": the close button lies on the card";
        EXPECT_GE(l.Continue.Left, l.Card.Left) << name;
        EXPECT_LE(l.Continue.Right, l.Card.Right) << name;
        EXPECT_GE(l.Continue.Bottom, l.Card.Bottom) << name;
        EXPECT_GE(l.Continue.Height(), 48) << name;
        EXPECT_GE(l.Close.Width(), 48) << name;
    }
}

// The ad drawn with its art: the card's picture where the card is, the dark backdrop around it,
// the close button's picture; with a folder that lacks the art, one error line a picture and
// the flat look instead.
TEST(HouseAdsView, DrawsTheCardArtAndSaysOnceWhatIsMissing) {
    testing::SdlDummy sdl;
    constexpr ScreenSize screen{540, 960};
    testing::RenderSurface surface(screen.Width, screen.Height);
    auto opened = TextRenderer::Open(surface.Renderer(), TANDREL_TEST_FONT);
    ASSERT_TRUE(opened) << opened.error();
    testing::TempDir content;
    const SDL_Color cardColour{200, 40, 160, 255};
    const SDL_Color closeColour{30, 220, 90, 255};
    testing::WritePng(content.Path() / "UI" / "house_ad_card.png", 8, 12, cardColour);
    testing::WritePng(content.Path() / "UI" / "house_ad_close.png", 4, 4, closeColour);
    std::vector<std::string> errors;
    HouseAdArt art(surface.Renderer(), content.Path(), [&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    double now = 0;
    HouseAds ads(
        {}, [&now] { return now; }, nullptr);
    auto manager = ads.BuildManager(HouseAds::kManagerId);
    manager->Show(AdType::Interstitial);
    now = 10;
    const HouseAds::Layout l = HouseAds::LayoutFor(screen);
    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    for (int round = 0; round < 2; ++round) {
        DrawHouseAds(surface.Renderer(), **opened, ads, screen, nullptr, &art);
        // A spot of the card between its words (the picture's band) and a corner of the screen.
        const int x = static_cast<int>(l.Card.Left + l.Card.Width() * 0.1f);
        const int y = static_cast<int>(l.Card.Bottom + l.Card.Height() * 0.5f);
        EXPECT_TRUE(same(surface.AtEngine(x, y), cardColour));
        EXPECT_FALSE(same(surface.AtEngine(2, 2), cardColour)) << "the backdrop around the card";
        const int cx = static_cast<int>((l.Close.Left + l.Close.Right) / 2);
        const int cy = static_cast<int>((l.Close.Bottom + l.Close.Top) / 2);
        EXPECT_TRUE(same(surface.AtEngine(cx, cy), closeColour));
    }
    EXPECT_TRUE(errors.empty());

    // A rewarded ad that has paid, without its card or button art: drawn flat, each missing
    // picture said once however often it is drawn.
    ads.Close();
    manager->Show(AdType::Rewarded);
    now = 20;
    ads.Update();
    for (int round = 0; round < 3; ++round) DrawHouseAds(surface.Renderer(), **opened, ads, screen, nullptr, &art);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("house_ad_reward_card.png"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("house_ad_button.png"), std::string::npos) << errors[1];
}

// Every word the ads draw is asked of the player's language, in each state the ad goes through,
// and the look that decides a redraw changes with the language.
TEST(HouseAdsView, EveryWordIsAskedOfThePlayersLanguage) {
    testing::SdlDummy sdl;
    constexpr ScreenSize screen{540, 960};
    testing::RenderSurface surface(screen.Width, screen.Height);
    auto opened = TextRenderer::Open(surface.Renderer(), TANDREL_TEST_FONT);
    ASSERT_TRUE(opened) << opened.error();
    double now = 0;
    HouseAds ads(
        {}, [&now] { return now; }, nullptr);
    auto manager = ads.BuildManager(HouseAds::kManagerId);
    std::vector<std::string> asked;
    const HouseAdsWords words = [&asked](const std::string& english) {
        asked.push_back(english);
        return "[" + english + "]";
    };
    auto draw = [&] {
        asked.clear();
        DrawHouseAds(surface.Renderer(), **opened, ads, screen, nullptr, nullptr, words);
        return asked;
    };
    using Words = std::vector<std::string>;
    auto banner = manager->CreateBanner(BannerSize::Adaptive);
    banner->SetPosition(BannerPosition::BottomCenter);
    banner->Activate();
    EXPECT_EQ(draw(), Words{HouseAds::kBannerText});
    manager->Show(AdType::Interstitial);
    now = 2;
    ads.Update();
    EXPECT_EQ(draw(), (Words{HouseAds::kPanelPitch, "Ad \xC2\xB7 1"}));
    now = 10;
    ads.Update();
    EXPECT_EQ(draw(), (Words{HouseAds::kPanelPitch, "Ad"}));
    ads.Close();
    manager->Show(AdType::Rewarded);
    now = 11;
    ads.Update();
    EXPECT_EQ(draw(), (Words{HouseAds::kRewardPitch, "Reward in 4 s"}));
    now = 20;
    ads.Update();
    EXPECT_EQ(draw(), (Words{HouseAds::kRewardPitch, "Reward earned", HouseAds::kContinueText}));
    EXPECT_NE(LookOf(ads, screen, "en"), LookOf(ads, screen, "ar"));
    EXPECT_EQ(LookOf(ads, screen, "ar"), LookOf(ads, screen, "ar"));
}

// Each of those words has its translation in every language, found by its format where it
// holds a number.
TEST(HouseAdsView, EveryLanguageHasTheAdsWords) {
    if (!std::filesystem::exists(testing::BuiltContentDir() / "Languages" / "ar.po")) {
        GTEST_SKIP() << "no built content with the catalogues";
    }
    testing::SimHarness sim;
    ASSERT_EQ(sim.Run("launch\nrun 1"), 0) << sim.Errors();
    Engine& game = *sim.Runner().Game();
    const std::string texts[] = {HouseAds::kBannerText,   HouseAds::kPanelPitch, HouseAds::kRewardPitch,
                                 HouseAds::kContinueText, "Ad \xC2\xB7 3",       "Ad",
                                 "Reward in 4 s",         "Reward earned"};
    for (const LanguageInfo& language : Languages()) {
        if (language.File.empty()) continue;
        ASSERT_TRUE(game.SetLanguage(language.Tag));
        for (const std::string& text : texts) {
            EXPECT_NE(game.Shown(text), text) << language.Tag << ": " << text;
        }
        // The numbers are filled in: no format left in what is shown.
        EXPECT_EQ(game.Shown("Reward in 4 s").find("%d"), std::string::npos) << language.Tag;
        EXPECT_NE(game.Shown(HouseAds::kBannerText).find("748"), std::string::npos) << language.Tag;
    }
}

TEST_F(HouseAdsTest, SecondRequestWhileOneShowsIsIgnored) {
    manager->Show(AdType::Interstitial);
    manager->Show(AdType::Rewarded);
    EXPECT_EQ(ads.FullScreen()->Kind, AdType::Interstitial);
    // The second request adds neither an opening nor a focus change, so the journal still holds
    // the first ad's two entries.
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
    // Halfway across the 540 wide screen and 10 above its bottom edge, inside the strip of a
    // banner at the bottom centre. Before the banner is up, the same press goes to the game.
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
    // Three calls of Activate come while the banner is down, and the one after Dispose does not
    // count.
    EXPECT_EQ(presented, 2);
}

TEST(HouseAdsService, UnknownManagerIdBuildsNothingAndBannersOutliveTheService) {
    std::shared_ptr<IBannerView> banner;
    {
        HouseAds ads(
            {}, [] { return 0.0; }, nullptr);
        EXPECT_EQ(ads.BuildManager("other"), nullptr);
        // The manager is a temporary that is released at the end of this statement; the test keeps
        // only the banner.
        banner = ads.BuildManager(ads.ConfiguredManagerIds().front())->CreateBanner(BannerSize::Adaptive);
        banner->Activate();
    }
    banner->Deactivate();  // the game may hold its banner past the service: no harm done
    banner->Activate();
}

// The whole road from the game's ads controller: its impression event carries the house
// network and the configured price.
TEST(HouseAdsService, AdsControllerReportsHouseImpressions) {
    // The reset belongs to the class and not to an object, so it is called at both ends: to start
    // this run fresh and to leave nothing behind for later tests.
    AdsController::ResetForNewRun();
    testing::EngineFixture f;
    double now = 0;
    // Focus changes go into the engine's input queue here, as opposed to a journal, so they show
    // up in a later frame.
    HouseAds ads(
        {2.5, PriceAccuracy::Bid, 3, 5}, [&now] { return now; },
        [&f](bool gained) { f.E->GetInput().QueueFocus(gained); });
    f.E->GetPlatform().Ads = &ads;
    Object& root = f.E->CreateRoot("AdsController");
    auto& controller = root.AddComponent<AdsController>();
    // Lets the new controller start before it is asked for an ad.
    f.Frames(1);
    controller.ShowInterstitial();
    ASSERT_EQ(f.Analytics.Events().size(), 1u);
    const auto& event = f.Analytics.Events()[0];
    EXPECT_EQ(event.Name, analytics_names::kEventAdImpression);
    ASSERT_EQ(event.Parameters.size(), 5u);
    EXPECT_EQ(std::get<std::string>(event.Parameters[1].Value), "House");
    // The price is per thousand impressions, so one impression is worth 2.5 / 1000 = 0.0025.
    EXPECT_DOUBLE_EQ(std::get<double>(event.Parameters[3].Value), 0.0025);
    EXPECT_EQ(std::get<std::string>(event.Parameters[4].Value), "Bid");
    f.Frames(1);
    // One change, to unfocused: the interstitial is still open, so focus has not come back.
    EXPECT_EQ(f.E->GetInput().FrameFocusChanges(), std::vector<bool>{false});
    AdsController::ResetForNewRun();
}

}  // namespace
}  // namespace tandrel
