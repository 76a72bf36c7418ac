// The services on the road: the interstitial at the curtain after a slow win, the banner of
// the menu, reminders rebuilt at a focus loss, the A/B group of a new player, and quitting.
#include "road.h"

namespace tandrel::road {
namespace {

// Builds the script lines that open a level as a returning player. The text in `settings` is
// joined on as it stands, so it must be empty or end with a newline, or its last line would run
// into the next command. `progress` counts from 0 while labels count from 1: 5 opens the level
// shown as 6.
std::string ToLevel(int progress, const std::string& settings = {}) {
    return "settings int Progress " + std::to_string(progress) + "\nsettings int Sound 1\n" + settings +
           kToMenuReturning + kPlay;
}

// Finds `n` differences 40 s apart: a pace of 40, which earns no badge.
std::string SlowSolve(int n) {
    // Time runs before each find, so every find carries its full 40 s, and that stays above the 35
    // that the first test checks in `AchivesTimerSumm`. `n` has to match the number of differences
    // in the level, or the level is not won and later taps on win buttons have nothing to act on.
    std::string script;
    for (int i = 0; i < n; ++i) script += "run 40\nsolve 1\n";
    return script;
}

// Follows one slow win in two stages: the win screen, which must show no badge and have
// `CurtainAdShow` set, then the curtain. The level won is 6 (progress 5), so the next label reads
// 7/748.
TEST(InterstitialRoad, ASlowWinWithoutABadgeShowsAnInterstitialBeforeTheNextLevelOpens) {
    Road road;
    ROAD(road, ToLevel(5) + SlowSolve(1) + "run 2");
    auto dump = road.Dump("Achives0 Achives1 Achives2 Achives3 Achives4 StampCompleted");
    EXPECT_EQ(dump["core"]["Win"], true);
    EXPECT_GE(dump["core"]["AchivesTimerSumm"].get<int>(), 35);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Active(dump, "Achives" + std::to_string(i))) << i;
    EXPECT_TRUE(Active(dump, "StampCompleted")) << "the stamp comes with or without a badge";
    EXPECT_EQ(dump["core"]["CurtainAdShow"], true);

    // The wait is split to catch both halves of the curtain: 1.5 s after the tap it is still
    // closed and the ad has been counted, and 2.5 s later it is open on the next level. The count
    // is read again at the end to show that opening adds no second ad.
    ROAD(road, "tap ButtonNext\nrun 1.5");
    dump = road.Dump("cL cR");
    ASSERT_EQ(AdTimes(dump, "interstitial").size(), 1U);
    EXPECT_TRUE(CurtainClosed(dump)) << "closed while the ad shows";
    ROAD(road, "run 2.5");
    dump = road.Dump("cL cR TextLevelNumber");
    EXPECT_TRUE(CurtainOpen(dump));
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "7/748");
    EXPECT_EQ(AdTimes(dump, "interstitial").size(), 1U);
}

// All steps share one `Road`, so the ad count adds up: 0 after leaving the first level, 1 after
// the curtain back to the menu, and still 1 after Play. The three finds win the first level and
// the five that follow win the level opened by ButtonNext; changing either number breaks the steps
// after it.
TEST(InterstitialRoad, LeavingAfterTheFirstLevelOrFromTheMenuNeverShowsOne) {
    Road road;
    ROAD(road, ToLevel(0) + SlowSolve(3) + "run 1.5\ntap ButtonNext\nrun 4");
    auto dump = road.Dump("TextLevelNumber");
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "2/748");
    EXPECT_TRUE(AdTimes(dump, "interstitial").empty());
    // A slow win of level 1, back to the menu by the exit-after-win button: the menu's Play
    // clears what the win asked for.
    ROAD(road, SlowSolve(5) + "run 1.5\ntap ButtonExitWin\nrun 4");
    dump = road.Dump("CanvasMenu");
    EXPECT_TRUE(Active(dump, "CanvasMenu"));
    EXPECT_EQ(AdTimes(dump, "interstitial").size(), 1U) << "the curtain back to the menu shows it";
    ROAD(road, std::string(kPlay) + "run 2");
    EXPECT_EQ(AdTimes(road.Dump(), "interstitial").size(), 1U);
}

// `Setup` is put in front of the way to the menu, so it must be empty or end with a newline.
// `Banner` stands for both expected counts: one request and one `ad_impression` event, or none of
// either.
struct BannerCase {
    const char* Name;
    const char* Setup;
    bool Banner;
};

class BannerRoad : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerRoad, TheMenuAsksForABannerOnTallScreensWithAdsOn) {
    const BannerCase& c = GetParam();
    Road road;
    ROAD(road, std::string(c.Setup) + kToMenuReturning);
    const auto dump = road.Dump();
    EXPECT_EQ(AdTimes(dump, "banner").size(), c.Banner ? 1U : 0U);
    EXPECT_EQ(EventCount(dump, "ad_impression"), c.Banner ? 1 : 0);
}

// The cases switch off one condition at a time: the first keeps the default screen and settings,
// the second changes only the screen (1440 / 1080 is about 1.33), the third only the `na` setting.
INSTANTIATE_TEST_SUITE_P(Road, BannerRoad,
                         ::testing::Values(BannerCase{"Tall", "", true},
                                           BannerCase{"NotTallEnough", "screen 1080 1440\n", false},
                                           BannerCase{"AdsOff", "settings int na 1\n", false}),
                         CaseName<BannerCase>);

// The clock is set before launch so that the fire times can be compared as exact text. The 300 s
// that run before the loss must not show in them: the first reminder is still due at 10:00:00,
// seven days after the start, and the eighth 56 days after it, on 26 April.
TEST(RemindersRoad, AFocusLossSchedulesEightWeeklyRemindersFromTheLastFocusGain) {
    Road road;
    ROAD(road, std::string("clock 2024-03-01T10:00:00\n") + kToMenuReturning);
    auto dump = road.Dump();
    ASSERT_EQ(dump["notifications"]["channels"].size(), 1U);
    EXPECT_EQ(dump["notifications"]["channels"][0]["id"], "QVR");
    EXPECT_EQ(dump["notifications"]["channels"][0]["importance"], "high");
    EXPECT_TRUE(dump["notifications"]["scheduled"].empty()) << "nothing while the app has focus";

    ROAD(road, "run 300\nfocus lost\nframes 1");
    dump = road.Dump();
    // This refers into `dump`, so it must not be used once `dump` is assigned again below; the
    // later checks look the array up anew.
    const Json& scheduled = dump["notifications"]["scheduled"];
    ASSERT_EQ(scheduled.size(), 8U);
    EXPECT_EQ(scheduled[0]["fire"], "2024-03-08T10:00:00");
    EXPECT_EQ(scheduled[7]["fire"], "2024-04-26T10:00:00");
    EXPECT_EQ(scheduled[0]["title"], "Tandrel");
    EXPECT_EQ(scheduled[0]["text"], "New levels are waiting for you!");
    EXPECT_EQ(scheduled[0]["channel"], "QVR");
    EXPECT_EQ(scheduled[0]["small_icon"], "icon_48");
    EXPECT_EQ(scheduled[0]["large_icon"], "icon_192");

    // Counted from the latest focus gain; several losses leave one set of eight.
    ROAD(road, "run 60\nfocus gained\nframes 1\nrun 600\nfocus lost\nframes 1\nfocus lost\nframes 1");
    dump = road.Dump();
    ASSERT_EQ(dump["notifications"]["scheduled"].size(), 8U);
    // The 300 s and 60 s that ran before the focus gain make up the six minutes. The 600 s after
    // it and the second loss leave the time as it is.
    EXPECT_EQ(dump["notifications"]["scheduled"][0]["fire"], "2024-03-08T10:06:02");
}

// Each setup gets a `Road` of its own, so one case cannot leave settings or reminders to the next,
// and the trace names the setup that failed. Progress 748 is the value stored when no level is
// left to win.
TEST(RemindersRoad, NoRemindersForTheListedCulturesOrOnceEveryLevelIsWon) {
    for (const char* setup : {"culture th\n", "culture ar_EG\n", "settings int Progress 748\n"}) {
        SCOPED_TRACE(setup);
        Road road;
        ROAD(road, std::string(setup) + kToMenuReturning + "focus lost\nframes 1");
        EXPECT_TRUE(road.Dump()["notifications"]["scheduled"].empty());
    }
}

TEST(AbTestRoad, ANewPlayerIsPutIntoOneGroupOnceAndReportedOnce) {
    // The folder is declared first because both runs of the game use it and it must outlive them.
    // It is the only thing that carries the group from the first run to the second.
    const DataFolder data;
    std::string group;
    {
        // The inner block ends the first game before the second opens the same folder. Either
        // group is accepted here, so the name is kept outside the block to compare with what the
        // second run reads.
        Road road(data.Path());
        ROAD(road, kToMenuFresh);
        const auto dump = road.Dump();
        ASSERT_TRUE(dump["settings"].contains("FirstTest"));
        group = dump["settings"]["FirstTest"].get<std::string>();
        EXPECT_TRUE(group == "A" || group == "B") << group;
        EXPECT_EQ(EventCount(dump, "FirstTest_" + group), 1);
    }
    Road second(data.Path());
    ROAD(second, "launch\nrun 2");
    const auto dump = second.Dump();
    EXPECT_EQ(dump["settings"]["FirstTest"], group);
    // Both names are summed, so a report of the other group would fail the test as well as a
    // repeat of the first.
    EXPECT_EQ(EventCount(dump, "FirstTest_A") + EventCount(dump, "FirstTest_B"), 0);
}

// The counterpart of the new player: progress is already 12 at the first launch, so the key must
// stay absent, not merely empty, and neither event may be sent.
TEST(AbTestRoad, APlayerWhoHadWonLevelsStaysOutside) {
    Road road;
    ROAD(road, std::string("settings int Progress 12\n") + kToMenuReturning + "run 1");
    const auto dump = road.Dump();
    EXPECT_FALSE(dump["settings"].contains("FirstTest"));
    EXPECT_EQ(EventCount(dump, "FirstTest_A") + EventCount(dump, "FirstTest_B"), 0);
}

// Looks at two moments. Two frames after the tap the event system is already off but the game has
// not quit; a tap on Play in that gap must do nothing, so a second later the game has quit and no
// level has opened.
TEST(QuitRoad, QuitBlocksEveryButtonAndQuitsOnceTheCurtainHasClosed) {
    Road road;
    ROAD(road, std::string(kToMenuReturning) + "tap ButtonQuit\nframes 2");
    auto dump = road.Dump("EventSystem");
    EXPECT_FALSE(Obj(dump, "EventSystem")["activeSelf"].get<bool>());
    EXPECT_EQ(dump["quit"], false);
    ROAD(road, "tap ButtonPlay\nrun 1");
    dump = road.Dump("CanvasGameplay");
    EXPECT_EQ(dump["quit"], true);
    EXPECT_FALSE(Active(dump, "CanvasGameplay"));
}

}  // namespace
}  // namespace tandrel::road
