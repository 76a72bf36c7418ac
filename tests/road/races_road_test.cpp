// Taps that come close together, or at the edge of a screen's life: the help button while the
// curtain closes over the level, two taps on one bubble, a press and its release in one frame.
#include "road.h"
#include "services/ads_controller.h"

namespace tandrel::road {
namespace {

// A returning player in level 1, its curtain open.
std::string ToLevel1(const std::string& settings = {}) {
    return "settings int Progress 1\nsettings int Sound 1\n" + settings + kToMenuReturning + kPlay;
}

struct HelpAfterExitCase {
    const char* Name;
    const char* Settings;
    int Frames;  // frames between the exit and the help tap
};

class HelpAfterExitRoad : public ::testing::TestWithParam<HelpAfterExitCase> {};

TEST_P(HelpAfterExitRoad, GivesNoHintAndAsksForNoAdOnTheLevelBeingLeft) {
    const HelpAfterExitCase& c = GetParam();
    Road road;
    ROAD(road, ToLevel1(std::string("ads ready rewarded yes\nads rewarded complete\n") + c.Settings));
    ROAD(road, "tap ButtonExit\nframes " + std::to_string(c.Frames) + "\ntap ButtonHelp\nframes 1");
    auto dump = road.Dump("tag:DiffZonePointer ButtonHelp");
    EXPECT_TRUE(AdTimes(dump, "rewarded").empty());
    EXPECT_FALSE(dump["settings"].contains("RewardLover"));
    EXPECT_TRUE(Obj(dump, "tag:DiffZonePointer").empty());
    EXPECT_EQ(Obj(dump, "ButtonHelp")["button"]["interactable"], false);

    // The next level's help works again once its curtain has opened.
    ROAD(road, std::string("run 2\n") + kPlay + "tap ButtonHelp\nframes 1");
    dump = road.Dump("tag:DiffZonePointer");
    EXPECT_EQ(dump["settings"]["RewardLover"], 1);
    EXPECT_EQ(Obj(dump, "tag:DiffZonePointer").size(), 2U);
}

INSTANTIATE_TEST_SUITE_P(Road, HelpAfterExitRoad,
                         ::testing::Values(HelpAfterExitCase{"AtOnce", "", 0},
                                           HelpAfterExitCase{"OneFrameLater", "", 1},
                                           HelpAfterExitCase{"TwoFramesLater", "", 2},
                                           HelpAfterExitCase{"AdsOffAtOnce", "settings int na 1\n", 0},
                                           HelpAfterExitCase{"AdsOffTwoFramesLater", "settings int na 1\n", 2}),
                         CaseName<HelpAfterExitCase>);

TEST(HelpAfterExitRoad, ARewardedCompletionThatComesAfterTheExitGivesNoHint) {
    Road road;
    ROAD(road, ToLevel1("ads ready rewarded yes\nads rewarded complete\n") + "tap ButtonHelp\nframes 1");
    ASSERT_EQ(road.Dump()["settings"]["RewardLover"], 1);
    ASSERT_TRUE(AdsController::_lastAction) << "the hint stays registered with the ad service";
    // The service reports the same ad completed once more, late, while the curtain closes over
    // the level, and again once the level is gone.
    ROAD(road, "tap ButtonExit\nframes 2");
    AdsController::_lastAction();
    EXPECT_EQ(road.Dump()["settings"]["RewardLover"], 1);
    ROAD(road, "run 2");
    AdsController::_lastAction();
    const auto dump = road.Dump("tag:DiffZonePointer");
    EXPECT_EQ(dump["settings"]["RewardLover"], 1);
    EXPECT_TRUE(Obj(dump, "tag:DiffZonePointer").empty());
}

// The bubble's centre on the screen, from its rectangle in a dump.
std::string TouchAt(const char* kind, int finger, const Json& rect) {
    const double x = (rect[0].get<double>() + rect[2].get<double>()) / 2;
    const double y = (rect[1].get<double>() + rect[3].get<double>()) / 2;
    return std::string("touch ") + kind + " " + std::to_string(finger) + " " + std::to_string(x) + " " +
           std::to_string(y) + "\n";
}

struct BubbleTapsCase {
    const char* Name;
    bool SecondFinger;  // the second tap by another finger, else the same finger again
};

class BubbleTapsRoad : public ::testing::TestWithParam<BubbleTapsCase> {};

TEST_P(BubbleTapsRoad, TwoQuickTapsOnOneBubbleCountItOnce) {
    const BubbleTapsCase& c = GetParam();
    Road road;
    // Level 1 for a player with one level won: the first bubble rises a second after the win,
    // the next one a good half second later.
    ROAD(road, ToLevel1() + "solve\nrun 1.2");
    auto dump = road.Dump("tag:Bubble");
    ASSERT_EQ(Obj(dump, "tag:Bubble").size(), 1U);
    const Json rect = Obj(dump, "tag:Bubble")[0]["rect"];
    // Both taps land within the 0.1 s the popped bubble lingers.
    std::string taps = TouchAt("down", 0, rect) + "frames 1\n" + TouchAt("up", 0, rect);
    if (c.SecondFinger) {
        taps += TouchAt("down", 1, rect) + "frames 1\n" + TouchAt("up", 1, rect) + "frames 1\n";
    } else {
        taps += "frames 1\n" + TouchAt("down", 0, rect) + TouchAt("up", 0, rect) + "frames 1\n";
    }
    ROAD(road, taps);
    dump = road.Dump("TextBubblesCount tag:Bubble/AudioSourceBurst");
    EXPECT_EQ(dump["core"]["BubblesCount"], 1);
    EXPECT_EQ(Obj(dump, "TextBubblesCount")["text"], "1");
    ROAD(road, "run 0.2");
    EXPECT_TRUE(Obj(road.Dump("tag:Bubble"), "tag:Bubble").empty());
}

INSTANTIATE_TEST_SUITE_P(Road, BubbleTapsRoad,
                         ::testing::Values(BubbleTapsCase{"SameFinger", false}, BubbleTapsCase{"TwoFingers", true}),
                         CaseName<BubbleTapsCase>);

struct MissMarkerCase {
    const char* Name;
    const char* Before;  // input before the miss, to leave a remembered touch elsewhere
};

class SameFrameMissRoad : public ::testing::TestWithParam<MissMarkerCase> {};

TEST_P(SameFrameMissRoad, PutsTheMarkersWhereTheFingerWas) {
    const MissMarkerCase& c = GetParam();
    Road road;
    ROAD(road, ToLevel1() + c.Before);
    ASSERT_TRUE(Obj(road.Dump("ImagePictureA/MissClickMarker"), "ImagePictureA/MissClickMarker").is_null())
        << "no earlier marker left";
    // A press and its release in one frame, beside every zone of picture A.
    ROAD(road, "touch down 0 600 1450\ntouch up 0 600 1450\nframes 1");
    const auto dump = road.Dump("ImagePictureA/MissClickMarker ImagePictureB/MissClickMarker");
    ASSERT_TRUE(Active(dump, "ImagePictureA/MissClickMarker"));
    const Json& world = Obj(dump, "ImagePictureA/MissClickMarker")["world"];
    EXPECT_NEAR(world[0].get<double>(), 600, 0.5);
    EXPECT_NEAR(world[1].get<double>(), 1450, 0.5);
    EXPECT_EQ(Obj(dump, "ImagePictureA/MissClickMarker")["pos"], Obj(dump, "ImagePictureB/MissClickMarker")["pos"]);
}

INSTANTIATE_TEST_SUITE_P(Road, SameFrameMissRoad,
                         ::testing::Values(MissMarkerCase{"FirstTouchOfTheLevel", ""},
                                           MissMarkerCase{"AfterAMissElsewhere", "tap-at 500 1350\nrun 1.2\n"}),
                         CaseName<MissMarkerCase>);

}  // namespace
}  // namespace tandrel::road
