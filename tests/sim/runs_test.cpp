// Whole runs: settings kept across runs, the same seeds giving the same game, the monkey, and
// the host's screen and clock.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "sim/sim_fixtures.h"
#include "support/engine_fixture.h"

namespace tandrel::testing {
namespace {

using nlohmann::json;

TEST(SimRuns, SettingsInADataFolderOutlastTheRun) {
    // Declared first and so destroyed last, after the harnesses that use its folder.
    TempDir data;
    const auto folder = data.Path() / "nested" / "data";  // made when missing
    {
        // Each block ends its harness before the next one opens the folder, so the values found
        // there can only have come from the disk.
        SimHarness first(FixtureOptions(folder));
        ASSERT_EQ(first.Run("settings int Progress 5\nsettings string Rate He liked my game, I'm happy!\n"
                            "settings int Music 1\nlaunch Widgets\nframes 1"),
                  0)
            << first.Errors();
    }
    {
        SimHarness second(FixtureOptions(folder));
        EXPECT_EQ(second.Dump()["settings"],
                  json::parse(R"({"Music": 1, "Progress": 5, "Rate": "He liked my game, I'm happy!"})"));
        // The deletion must be kept as well: the third harness would see Music again if only new
        // values were stored.
        ASSERT_EQ(second.Run("settings delete Music"), 0);
    }
    SimHarness third(FixtureOptions(folder));
    EXPECT_EQ(third.Dump()["settings"], json::parse(R"({"Progress": 5, "Rate": "He liked my game, I'm happy!"})"));
    // Without a data folder nothing is kept.
    SimHarness inMemory(FixtureOptions());
    EXPECT_EQ(inMemory.Dump()["settings"], json::object());
}

TEST(SimRuns, TheSameSeedGivesTheSameGame) {
    // Each call plays a game of its own and returns a copy of the draw, since the probe is gone
    // once sim is destroyed. The seed comes before the launch because the probe makes its draw
    // when it starts, in the first frame.
    const auto drawWith = [](const char* seed) {
        SimHarness sim(FixtureOptions());
        EXPECT_EQ(sim.Run(std::string("seed ") + seed + "\nlaunch Probe\nframes 1"), 0) << sim.Errors();
        return ProbeOf(sim).Draw;
    };
    EXPECT_EQ(drawWith("42"), drawWith("42"));
    EXPECT_NE(drawWith("42"), drawWith("43"));
}

// Plays one scene with the monkey and returns the final dump without its timings, or null when the
// script printed none. The targets belong to two scenes, and those the launched scene lacks do not
// stop the dump, so one script serves both.
json MonkeyRun(const std::string& scene, int seconds, int seed) {
    SimHarness sim(FixtureOptions());
    const std::string script = "seed 3\nlaunch " + scene + "\nframes 1\nmonkey " + std::to_string(seconds) + " " +
                               std::to_string(seed) + "\ndump Label Scroll Beeper Probe";
    EXPECT_EQ(sim.Run(script), 0) << sim.Errors();
    return sim.Dumps().empty() ? json() : SimHarness::WithoutPerf(sim.Dumps().back());
}

TEST(SimRuns, TheMonkeyIsRepeatableBySeed) {
    // The game's seed stays at 3 inside MonkeyRun, so the differing third dump can only come from
    // the monkey's seed, 12 instead of 11.
    const json first = MonkeyRun("Widgets", 4, 11);
    EXPECT_EQ(first, MonkeyRun("Widgets", 4, 11));
    EXPECT_NE(first, MonkeyRun("Widgets", 4, 12));
    // One frame before the monkey and its 4 s make about 4.033 s; the small allowance is for
    // rounding.
    EXPECT_GE(first["t"].get<double>(), 1.0 / 30 + 4 - 1e-6);
}

// The Probe scene has a working quit button, so a monkey that tapped it would end the game early
// and fall short of its 5 s.
TEST(SimRuns, TheMonkeyKeepsOffQuitAndLastsItsTime) {
    for (int seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        const json dump = MonkeyRun("Probe", 5, seed);
        EXPECT_EQ(dump["quit"], false);
        EXPECT_GE(dump["t"].get<double>(), 5.0);
        EXPECT_TRUE(dump["objects"]["Probe"].is_object());
    }
}

TEST(SimRuns, TheScreenSizeLaysOutTheCanvas) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("screen 800 600\nlaunch Widgets\nframes 1"), 0) << sim.Errors();
    EXPECT_EQ(sim.Dump("Canvas")["objects"]["Canvas"]["rect"], json::parse("[0, 0, 800, 600]"));
    EXPECT_EQ(sim.Runner().Host().Screen().Width, 800);
}

TEST(SimRuns, TheClockAdvancesWithGameTime) {
    SimHarness sim(FixtureOptions());
    // 2.5 s after 23:59:58 is half a second past midnight, written without the fraction, and the
    // step also crosses the end of February.
    ASSERT_EQ(sim.Run("clock 2026-02-28T23:59:58\nculture ar_EG\nlaunch Widgets\nrun 2.5"), 0) << sim.Errors();
    EXPECT_EQ(sim.Runner().Host().LocalNow().Format(), "2026-03-01T00:00:00");
    EXPECT_EQ(sim.Runner().Host().CultureName(), "ar_EG");
    // After the launch the clock sets the present moment.
    ASSERT_EQ(sim.Run("clock 2027-01-01T08:00:00\nrun 1"), 0) << sim.Errors();
    // The 2.5 s played earlier must not be added to the new time, so one second of play gives
    // 08:00:01.
    EXPECT_EQ(sim.Runner().Host().LocalNow().Format(), "2027-01-01T08:00:01");
}

TEST(SimRuns, AdsFollowTheScript) {
    SimHarness sim(FixtureOptions());
    // Ad commands work before the launch, and switching off one kind must leave the other two
    // ready.
    ASSERT_EQ(sim.Run("ads ready rewarded no\nads rewarded close\nlaunch Widgets"), 0) << sim.Errors();
    RecordingAds& ads = sim.Runner().Ads();
    EXPECT_FALSE(ads.IsReady(AdType::Rewarded));
    EXPECT_TRUE(ads.IsReady(AdType::Interstitial));
    EXPECT_TRUE(ads.IsReady(AdType::Banner));
    EXPECT_EQ(ads.Outcome(), RecordingAds::RewardedOutcome::Close);
    // The same settings are turned back in the running game, to show that they are not fixed at
    // launch.
    ASSERT_EQ(sim.Run("ads ready rewarded yes\nads rewarded complete"), 0);
    EXPECT_TRUE(ads.IsReady(AdType::Rewarded));
    EXPECT_EQ(ads.Outcome(), RecordingAds::RewardedOutcome::Complete);
}

}  // namespace
}  // namespace tandrel::testing
