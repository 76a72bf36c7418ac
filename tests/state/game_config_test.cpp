/*
 * Checks how settings are read from JSON text and from a config.json on disk, and how the helpers
 * that open web pages obey the address rule. The parsing and loading tests expect a Config and a
 * Status side by side: a failed Status still comes with usable values, defaults standing in for
 * whatever was wrong. The tests that need an engine build a MenuWorld, whose constructor resets
 * the game state and the config, so a reading made by one test does not carry over into the next.
 */
#include <gtest/gtest.h>

#include "platform/browser.h"
#include "state/game_config.h"
#include "support/menu_world.h"

namespace tandrel::testing {
namespace {

// Each row gives a JSON text, the four values expected from it and whether a problem must be
// reported. With "debug_panel_taps" 4 beside a file: address, the taps become 4, the address stays
// at its default and Problem is true.
TEST(GameConfig, ReadsEveryValueAndDefaultsWhatIsWrong) {
    struct Case {
        const char* Text;
        std::string Privacy;
        int Taps;
        double Cpm;
        PriceAccuracy Accuracy;
        bool Problem;
    };
    // Expected defaults come from a default-constructed config, so changing a default does not
    // mean editing the rows.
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
        const GameConfig::Reading read = GameConfig::Parse(c.Text);
        const GameConfig& config = read.Config;
        EXPECT_EQ(config.PrivacyPolicyUrl, c.Privacy);
        EXPECT_EQ(config.DebugPanelTaps, c.Taps);
        EXPECT_DOUBLE_EQ(config.HouseAdsCpm, c.Cpm);
        EXPECT_EQ(config.HouseAdsPriceAccuracy, c.Accuracy);
        // Status tests true on success, hence the negation; error() is asked for only when there
        // is an error to give.
        EXPECT_EQ(!read.Status, c.Problem) << (read.Status ? "" : read.Status.error());
        if (!read.Status) {
            EXPECT_FALSE(read.Status.error().empty());
        }
    }
}

// Three stages share one folder, and their order matters: the missing-file case has to run before
// the first Write creates config.json.
TEST(GameConfig, LoadingGivesOneErrorLineThatNamesTheFileAndEveryProblem) {
    TempDir dir;
    const GameConfig::Reading missing = GameConfig::LoadFrom(dir.Path());
    ASSERT_FALSE(missing.Status);
    EXPECT_EQ(missing.Status.error(),
              "config.json: not found in " + dir.Path().string() + "; using the default settings");
    EXPECT_EQ(missing.Config.PrivacyPolicyUrl, GameConfig{}.PrivacyPolicyUrl);

    // One good value, one below the allowed range of 1 to 1000 and one unknown key. The expected
    // message names the unknown key first, although it comes last in the text.
    dir.Write("config.json", R"j({"privacy_policy": "https://a.test/p", "debug_panel_taps": 0, "extra": 1})j");
    const GameConfig::Reading wrong = GameConfig::LoadFrom(dir.Path());
    ASSERT_FALSE(wrong.Status);
    EXPECT_EQ(wrong.Status.error(), (dir.Path() / "config.json").string() +
                                        ": unknown key \"extra\"; \"debug_panel_taps\" is not a whole number from 1 "
                                        "to 1000; using the default for what is wrong");
    EXPECT_EQ(wrong.Config.PrivacyPolicyUrl, "https://a.test/p");  // what is right is kept
    EXPECT_EQ(wrong.Config.DebugPanelTaps, GameConfig{}.DebugPanelTaps);

    dir.Write("config.json", R"j({"debug_panel_taps": 3})j");
    const GameConfig::Reading right = GameConfig::LoadFrom(dir.Path());
    EXPECT_TRUE(right.Status);
    EXPECT_EQ(right.Config.DebugPanelTaps, 3);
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
        // No host once the user part is taken away: the browser opener refuses these.
        {"http://a@:80/", false},
        {"https://user@/path", false},
        {"http://:8080/", false},
        {"https://user@example.test/", true},
    };
    for (const auto& [address, ok] : cases) {
        EXPECT_EQ(IsWebAddress(address), ok) << address;
        // One rule: what the settings take, the opener opens.
        EXPECT_EQ(IsBrowsableAddress(address), ok) << address;
    }
}

TEST(GameConfig, IsReadOnceWithOneErrorLineWhenTheFileIsMissing) {
    MenuWorld w(WithoutConfig());
    const GameConfig& first = GameConfig::Current(w.E());
    const GameConfig& again = GameConfig::Current(w.E());
    // Equal addresses show that the second call returns the same object.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.PrivacyPolicyUrl, GameConfig{}.PrivacyPolicyUrl);
    int errors = 0;
    // Counts error lines of every origin, so an unrelated error during set-up would fail the test
    // too.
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
        // A new world for each row starts with an empty record of opened pages.
        MenuWorld w;
        // Set after the world is built, because its constructor runs Core::ResetForNewRun.
        Core::OS = os;
        RateOnStorePage(w.E());
        // The rating is stored even for "Windows" and the empty platform, where no page opens.
        EXPECT_EQ(w.F->Settings.GetString(keys::Rate, ""), "He liked my game, I'm happy!");
        EXPECT_EQ(w.F->Browser.Opened(), opened);
    }
}

TEST(GameConfig, AnAddressThatIsNotHttpIsNeverOpened) {
    MenuWorld w;
    // A refusal shows in three ways: a false result, nothing passed to the browser and a log line.
    EXPECT_FALSE(OpenWebPage(w.E(), "file:///etc/passwd"));
    EXPECT_TRUE(w.F->Browser.Opened().empty());
    EXPECT_TRUE(w.F->LogHas("refused to open"));
}

}  // namespace
}  // namespace tandrel::testing
