// Stored values that no play could have written (a damaged store, an old debug entry): the
// game starts from the nearest value it can use, and nothing it does later overflows.
#include <limits>

#include "engine/engine.h"
#include "play/bubble_generator.h"
#include "road.h"

namespace tandrel::road {
namespace {

// The ends of the `int` range, where adding or subtracting one without a check would overflow.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Looks for `part` anywhere in the lines of one log level, so callers can leave out the rest of
// the message. With no lines at that level the answer is false, which suits the checks that a
// message is absent.
bool AnyLogContains(const Json& dump, std::string_view level, std::string_view part) {
    const auto lines = LogLines(dump, level);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// `Stored` must lie outside 0 to 748, because the test expects an error line naming it; a value in
// range would fail there. `Used` is the nearer end of that range: -1 gives 0 and 749 gives 748.
struct ProgressCase {
    const char* Name;
    int Stored;
    int Used;  // what the menu reads, and stores again
};

class StoredProgressRoad : public ::testing::TestWithParam<ProgressCase> {};

// Checks the repair in the store, in the running game and in the log, then presses Play to show
// that the repaired value can be used. No level is won here, so the stored progress must still
// equal `Used` at the end.
TEST_P(StoredProgressRoad, IsHeldToTheLevelsThereAreAndPlayGoesOn) {
    const ProgressCase& c = GetParam();
    Road road;
    ROAD(road, "settings int Progress " + std::to_string(c.Stored) + "\n" + kToMenuReturning);
    auto dump = road.Dump("PhotoThumb_0/PanelFrame/ImageP LevelsMngPanel");
    EXPECT_EQ(dump["settings"]["Progress"], c.Used) << "repaired in the store too";
    EXPECT_EQ(dump["core"]["LastPictureNumber"], c.Used);
    EXPECT_TRUE(AnyLogContains(dump, "error", "Progress " + std::to_string(c.Stored) + " lies outside 0 to 748"));
    EXPECT_EQ(Obj(dump, "PhotoThumb_0/PanelFrame/ImageP")["button"]["interactable"], true);
    // The picker scrolls to the furthest tile, never past the last row.
    EXPECT_LT(std::abs(Obj(dump, "LevelsMngPanel")["pos"][1].get<double>()), 1e6);

    ROAD(road, std::string(kPlay) + "run 2");
    dump = road.Dump("CanvasGameplay CanvasMenu");
    // A negative level number would put a minus sign straight after the underscore in the
    // picture's name, so this fragment catches any such load whatever the number.
    EXPECT_FALSE(AnyLogContains(dump, "error", "Picture_-")) << "no level below the first";
    EXPECT_EQ(dump["settings"]["Progress"], c.Used);
    // The two ends of the range lead Play different ways, so the checks split: with 0 the level is
    // known exactly, with 748 it is drawn and only its bounds can be checked.
    if (c.Used == 0) {
        // A player with nothing won: the first level.
        EXPECT_TRUE(Active(dump, "CanvasGameplay"));
        EXPECT_EQ(dump["core"]["CurrentPictureNumber"], 0);
    } else {
        // Every level won: replay mode picks a level from 1 to 746.
        const int n = dump["core"]["CurrentPictureNumber"].get<int>();
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 748);
    }
}

// Each side has the value just past the end, one further out and the limit of `int`, so both an
// off-by-one and an overflow would show.
INSTANTIATE_TEST_SUITE_P(Road, StoredProgressRoad,
                         ::testing::Values(ProgressCase{"MinusOne", -1, 0}, ProgressCase{"Negative", -100, 0},
                                           ProgressCase{"Lowest", kMin, 0}, ProgressCase{"OnePastTheEnd", 749, 748},
                                           ProgressCase{"EightPointSixMillion", 8600000, 748},
                                           ProgressCase{"Highest", kMax, 748}),
                         CaseName<ProgressCase>);

// Replays a level from the picker, as every level counts as won. The division drops the remainder:
// 748 / 14 is 53, which gives 59 bubbles. With the stored 8600000 it would be 614285 and more.
TEST(StoredProgressRoad, AWinAfterAHugeProgressRaisesAFewBubbles) {
    Road road;
    ROAD(road, std::string("settings int Progress 8600000\nsettings int Sound 1\n") + kToMenuReturning +
                   "call PhotoThumb_1/Script PhotoForLevelsManager Click\nrun 2.5\nsolve\nrun 0.2");
    ASSERT_EQ(road.Dump()["core"]["Win"], true);
    // The bubble count is read from the component in the running scene, so the win has to come
    // first; the null check stops the test before the pointer is used.
    Object* holder = road.Sim().Runner().Game()->Find("BubbleGenerator");
    ASSERT_NE(holder, nullptr);
    // As for any player who has won every level: the first win's six and 748 / 14.
    EXPECT_EQ(holder->GetComponent<BubbleGenerator>()->BubbleCount, 6 + 53);
    // Winning a level that was already won must not push progress past the last level.
    EXPECT_EQ(road.Dump()["settings"]["Progress"], 748);
}

// `After` is one more than `Stored` within two limits: at the top of `int` it stays there, and a
// negative count is taken as 0, so the lowest value gives 1 just as 0 does.
struct HintCountCase {
    const char* Name;
    int Stored;
    int After;  // "RewardLover" after one more hint
};

class StoredHintCountRoad : public ::testing::TestWithParam<HintCountCase> {};

// One press of the help button is made on an open level, and the stored count and the hint on
// screen are checked apart: a count that can grow no further must not cost the player the hint.
TEST_P(StoredHintCountRoad, OnlyEverGrows) {
    const HintCountCase& c = GetParam();
    Road road;
    ROAD(road, "settings int na 1\nsettings int Progress 1\nsettings int RewardLover " + std::to_string(c.Stored) +
                   "\n" + kToMenuReturning + kPlay + "tap ButtonHelp\nframes 1");
    const auto dump = road.Dump("tag:DiffZonePointer");
    EXPECT_EQ(dump["settings"]["RewardLover"], c.After);
    EXPECT_EQ(Obj(dump, "tag:DiffZonePointer").size(), 2U) << "the hint itself is given";
}

INSTANTIATE_TEST_SUITE_P(Road, StoredHintCountRoad,
                         ::testing::Values(HintCountCase{"Usual", 4, 5},
                                           HintCountCase{"OneBelowTheTop", kMax - 1, kMax},
                                           HintCountCase{"AtTheTop", kMax, kMax}, HintCountCase{"Zero", 0, 1},
                                           HintCountCase{"Negative", kMin, 1}),
                         CaseName<HintCountCase>);

// `Entry` is a label counted from 1 and `Progress` the number of levels won before it, so "748"
// stores 747 and "749" stores 748, every level won. "1" stores 0, the same as a refused entry, so
// `Progress` alone cannot tell them apart and `Refused` is needed.
struct EntryCase {
    const char* Name;
    const char* Entry;
    int Progress;  // stored after the press; 0 (the value before) when the entry is refused
    bool Refused;
};

class DebugEntryRoad : public ::testing::TestWithParam<EntryCase> {};

// Opens the panel, types the entry and presses the button, then follows one of two ends: a refused
// entry leaves progress at 0 and the panel open with a message, an accepted one closes the panel.
TEST_P(DebugEntryRoad, OnlyLevelLabelsFromOneTo749AreTaken) {
    const EntryCase& c = GetParam();
    Road road;
    ROAD(road, std::string("settings int Progress 0\n") + kToMenuReturning);
    // The hidden panel opens after seven taps, so this number and the one in the refused branch
    // below must change together.
    for (int i = 0; i < 7; ++i) ROAD(road, "tap DebugShowHiddenPanel");
    ROAD(road, std::string("call DebugLevelTextIF InputField SetText ") + c.Entry + "\ntap DebugLevelsWin\nrun 2");
    const auto dump = road.Dump("DebugHiddenPanel DebugMessage");
    EXPECT_EQ(dump["settings"]["Progress"], c.Progress);
    EXPECT_EQ(dump["core"]["LastPictureNumber"], c.Progress);
    if (c.Refused) {
        EXPECT_TRUE(Active(dump, "DebugHiddenPanel")) << "the panel stays open";
        EXPECT_EQ(Obj(dump, "DebugMessage")["text"],
                  std::string("Level ") + c.Entry + " does not exist: enter 1 to 749");
        // A refusal must stop before the curtain starts, or the game would move on without a valid
        // level.
        EXPECT_EQ(dump["core"]["CurtainInProgress"], false);
        // The next opening of the panel starts without the old message.
        for (int i = 0; i < 7; ++i) ROAD(road, "tap DebugShowHiddenPanel");
        EXPECT_EQ(Obj(road.Dump("DebugMessage"), "DebugMessage")["text"], "");
    } else {
        EXPECT_FALSE(Active(dump, "DebugHiddenPanel"));
    }
}

// 0 and 750 sit just outside the accepted labels 1 to 749. The last entry is the highest `int`, so
// it can still be read as a number and has to be refused for its range.
INSTANTIATE_TEST_SUITE_P(Road, DebugEntryRoad,
                         ::testing::Values(EntryCase{"First", "1", 0, false}, EntryCase{"Last", "748", 747, false},
                                           EntryCase{"AllWon", "749", 748, false}, EntryCase{"Zero", "0", 0, true},
                                           EntryCase{"Negative", "-100", 0, true},
                                           EntryCase{"OnePastAllWon", "750", 0, true},
                                           EntryCase{"Huge", "8600000", 0, true},
                                           EntryCase{"Highest", "2147483647", 0, true}),
                         CaseName<EntryCase>);

}  // namespace
}  // namespace tandrel::road
