#include <gtest/gtest.h>

#include "state/game_config.h"
#include "support/menu_world.h"

namespace tandrel::testing {
namespace {

TEST(GameConfig, ReadsEveryValueAndDefaultsWhatIsWrong) {
    struct Case {
        const char* Text;
        std::string Privacy;
        int Taps;
        double Cpm;
        PriceAccuracy Accuracy;
        bool Problem;
    };
    const GameConfig d;
    const Case cases[] = {
        {R"j({"privacy_policy": "https://a.test/p", "debug_panel_taps": 3,
             "house_ads": {"cpm": 2.5, "price_accuracy": "Bid"}})j",
         "https://a.test/p", 3, 2.5, PriceAccuracy::Bid, false},
        {"{}", d.PrivacyPolicyUrl, d.DebugPanelTaps, d.HouseAdsCpm, d.HouseAdsPriceAccuracy, false},
        {"{ not json", d.PrivacyPolicyUrl, d.DebugPanelTaps, d.HouseAdsCpm, d.HouseAdsPriceAccuracy, true},
        {"[1, 2]", d.PrivacyPolicyUrl, d.DebugPanelTaps, d.HouseAdsCpm, d.HouseAdsPriceAccuracy, true},
        // A bad value loses only itself.
        {R"j({"privacy_policy": "file:///etc/passwd", "debug_panel_taps": 4})j", d.PrivacyPolicyUrl, 4, d.HouseAdsCpm,
         d.HouseAdsPriceAccuracy, true},
        {R"j({"privacy_policy": "javascript:alert(1)"})j", d.PrivacyPolicyUrl, d.DebugPanelTaps, d.HouseAdsCpm,
         d.HouseAdsPriceAccuracy, true},
        {R"j({"debug_panel_taps": 0})j", d.PrivacyPolicyUrl, d.DebugPanelTaps, d.HouseAdsCpm, d.HouseAdsPriceAccuracy,
         true},
        {R"j({"debug_panel_taps": "5"})j", d.PrivacyPolicyUrl, d.DebugPanelTaps, d.HouseAdsCpm, d.HouseAdsPriceAccuracy,
         true},
        {R"j({"house_ads": {"cpm": -1, "price_accuracy": "Exact"}})j", d.PrivacyPolicyUrl, d.DebugPanelTaps,
         d.HouseAdsCpm, d.HouseAdsPriceAccuracy, true},
        {R"j({"privacy": "https://a.test/p"})j", d.PrivacyPolicyUrl, d.DebugPanelTaps, d.HouseAdsCpm,
         d.HouseAdsPriceAccuracy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string problems;
        const GameConfig config = GameConfig::Parse(c.Text, problems);
        EXPECT_EQ(config.PrivacyPolicyUrl, c.Privacy);
        EXPECT_EQ(config.DebugPanelTaps, c.Taps);
        EXPECT_DOUBLE_EQ(config.HouseAdsCpm, c.Cpm);
        EXPECT_EQ(config.HouseAdsPriceAccuracy, c.Accuracy);
        EXPECT_EQ(!problems.empty(), c.Problem) << problems;
    }
}

TEST(GameConfig, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://play.google.com/store/apps/details?id=x", true},
        {"HTTP://example.test/", true},
        {"http://a", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.test/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a.test/x y", false},
        {"https://a.test/\n--flag", false},
        {"-https://a.test", false},
        {"", false},
    };
    for (const auto& [address, ok] : cases) EXPECT_EQ(IsWebAddress(address), ok) << address;
}

TEST(GameConfig, IsReadOnceWithOneErrorLineWhenTheFileIsMissing) {
    MenuWorld w(WithoutConfig());
    const GameConfig& first = GameConfig::Current(w.E());
    const GameConfig& again = GameConfig::Current(w.E());
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.PrivacyPolicyUrl, GameConfig{}.PrivacyPolicyUrl);
    int errors = 0;
    for (const auto& line : w.F->Host.LogLines()) errors += line.Level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
}

TEST(GameConfig, RatingStoresRateAndOpensTheStorePageOfThePlatform) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Android", {"https://tandrel.test/store/android"}},
        {"IOS", {"https://tandrel.test/store/ios"}},
        {"Windows", {}},
        {"", {}},
    };
    for (const auto& [os, opened] : cases) {
        SCOPED_TRACE(os);
        MenuWorld w;
        Core::OS = os;
        RateOnStorePage(w.E());
        EXPECT_EQ(w.F->Settings.GetString(keys::Rate, ""), "He liked my game, I'm happy!");
        EXPECT_EQ(w.F->Browser.Opened(), opened);
    }
}

TEST(GameConfig, AnAddressThatIsNotHttpIsNeverOpened) {
    MenuWorld w;
    EXPECT_FALSE(OpenWebPage(w.E(), "file:///etc/passwd"));
    EXPECT_TRUE(w.F->Browser.Opened().empty());
    EXPECT_TRUE(w.F->LogHas("refused to open"));
}

}  // namespace
}  // namespace tandrel::testing
