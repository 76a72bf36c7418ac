// Random play on the road's content, missing levels included: whatever the taps, drags,
// pinches, Back keys and focus changes did, once the game is left alone it settles on one
// screen behind an open curtain, and the stored progress has only grown (but through the
// debug panel) and agrees with the menu's copy of it.
#include "road.h"

namespace tandrel::road {
namespace {

class MonkeyRoad : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyRoad, TheGameSettlesOnOneScreenAndKeepsItsProgress) {
    const std::string seed = std::to_string(GetParam());
    Road road;
    ROAD(road, "seed " + seed + "\nsettings int Progress 6\nsettings int Sound 1\n" + kToMenuReturning + "monkey 60 " +
                   seed + "\nrun 8");
    const auto dump = road.Dump("cL cR CanvasMenu CanvasGameplay EventSystem");
    EXPECT_EQ(dump["quit"], false);
    EXPECT_EQ(dump["scene"], "Menu");
    EXPECT_EQ(dump["core"]["CurtainInProgress"], false);
    EXPECT_TRUE(CurtainOpen(dump));
    EXPECT_NE(Active(dump, "CanvasMenu"), Active(dump, "CanvasGameplay")) << "exactly one screen";
    EXPECT_TRUE(Active(dump, "EventSystem"));
    const int progress = dump["settings"]["Progress"].get<int>();
    // The debug panel (a run of taps on the menu's corner) may have reset or set it.
    if (EventCount(dump, "DEBUG_PANEL_SHOW") == 0) {
        EXPECT_GE(progress, 6);
    }
    EXPECT_EQ(dump["core"]["LastPictureNumber"], progress) << "the menu's copy of the stored progress";
}

INSTANTIATE_TEST_SUITE_P(Road, MonkeyRoad, ::testing::Values(1, 2, 3, 4, 5, 6));

// Long random play on the whole content, from a fresh start: the monkey keeps off every
// button that would quit the app, also where another button's centre lies beneath one.
class LongMonkeyRoad : public ::testing::TestWithParam<int> {};

TEST_P(LongMonkeyRoad, NeverQuitsTheApp) {
    if (!HaveBuiltContent()) GTEST_SKIP() << "needs the content the build paints";
    const std::string seed = std::to_string(GetParam());
    Road road(std::nullopt, testing::BuiltContentDir());
    ROAD(road, "seed " + seed + "\nsettings int CCPAStatus 1\nlaunch\nrun 2.5\nmonkey 600 " + seed);
    const auto dump = road.Dump();
    EXPECT_EQ(dump["quit"], false);
    EXPECT_GE(dump["t"].get<double>(), 600.0);
}

INSTANTIATE_TEST_SUITE_P(Road, LongMonkeyRoad, ::testing::Range(1, 9));

}  // namespace
}  // namespace tandrel::road
