// The aids of a level through the real play screen: the zoom button and a pinch, hints with
// and without a rewarded ad, misses and the penalty panel, and the first level's introduction.
#include "engine/contrast.h"
#include "play/panel_mc_starter.h"
#include "road.h"

namespace tandrel::road {
namespace {

// Picture A of the fixture's levels lies at (540, 1396) on a 1080 x 1920 screen; its centre is
// beside every zone.
constexpr const char* kMissOnA = "tap-at 540 1396\n";

// A returning player with sound on, `progress` levels won, in the level `progress`.
std::string ToLevel(int progress, const std::string& settings = {}) {
    // Every line in `settings` must end with its own newline, because the launch script is
    // appended directly to it. The lines run before the launch, so ad commands given here are in
    // force from the start.
    return "settings int Progress " + std::to_string(progress) + "\nsettings int Sound 1\n" + settings +
           kToMenuReturning + kPlay;
}

// Reads the x scale only. The target must be among those named in the Dump call, or at() in Obj
// throws.
double ScaleX(const Json& dump, const std::string& target) { return Obj(dump, target)["scale"][0].get<double>(); }

TEST(ZoomRoad, TheZoomButtonScalesBothPicturesToTheMaximumAndBack) {
    Road road;
    ROAD(road, ToLevel(1));
    // Three frames stop partway through the animation, so the scale has to lie strictly between 1
    // and 2; a jump straight to the maximum would fail.
    ROAD(road, "tap ButtonZoom\nframes 3");
    auto dump = road.Dump("ButtonZoom ImagePictureA ImagePictureB");
    EXPECT_EQ(Obj(dump, "ButtonZoom")["button"]["interactable"], false) << "while the animation runs";
    EXPECT_GT(ScaleX(dump, "ImagePictureA"), 1.0);
    EXPECT_LT(ScaleX(dump, "ImagePictureA"), 2.0);

    ROAD(road, "run 0.5");
    dump = road.Dump("ButtonZoom ImagePictureA ImagePictureB ButtonZoom/ImagePlus ButtonZoom/ImageMinus");
    EXPECT_NEAR(ScaleX(dump, "ImagePictureA"), 2.0, 1e-4);
    EXPECT_NEAR(ScaleX(dump, "ImagePictureB"), 2.0, 1e-4);
    // The plus shows while a tap would zoom in and the minus while it would zoom out, so they swap
    // at the maximum and swap back below.
    EXPECT_FALSE(Active(dump, "ButtonZoom/ImagePlus"));
    EXPECT_TRUE(Active(dump, "ButtonZoom/ImageMinus"));
    EXPECT_EQ(Obj(dump, "ButtonZoom")["button"]["interactable"], true);

    ROAD(road, "tap ButtonZoom\nrun 0.5");
    dump = road.Dump("ImagePictureA ImagePictureB ButtonZoom/ImagePlus ButtonZoom/ImageMinus");
    EXPECT_NEAR(ScaleX(dump, "ImagePictureA"), 1.0, 1e-4);
    EXPECT_NEAR(ScaleX(dump, "ImagePictureB"), 1.0, 1e-4);
    EXPECT_TRUE(Active(dump, "ButtonZoom/ImagePlus"));
    EXPECT_FALSE(Active(dump, "ButtonZoom/ImageMinus"));
    EXPECT_EQ(dump["core"]["MinZoom"], 1.0);
}

TEST(ZoomRoad, APinchScalesBothPicturesWithinTheirBoundsAndTheTapRightAfterIsNoMiss) {
    Road road;
    ROAD(road, ToLevel(1));
    // Fingers 100 px further apart with the template's pinch speed of 4: 0.4 more scale.
    ROAD(road, "pinch 540 1396 200 300 0.3");
    // The dump is taken as soon as the pinch ends, while scrolling is still off; 0.3 s later it is
    // on again.
    auto dump = road.Dump("ImagePictureA ImagePictureB ScrollViewA ScrollViewB ButtonZoom/ImagePlus");
    EXPECT_NEAR(ScaleX(dump, "ImagePictureA"), 1.4, 1e-4);
    EXPECT_NEAR(ScaleX(dump, "ImagePictureB"), 1.4, 1e-4);
    EXPECT_EQ(Obj(dump, "ScrollViewA")["scroll"]["enabled"], false) << "scrolling pauses during a pinch";
    EXPECT_EQ(Obj(dump, "ScrollViewB")["scroll"]["enabled"], false);
    EXPECT_TRUE(Active(dump, "ButtonZoom/ImagePlus")) << "a pinch leaves the button's face alone";

    ROAD(road, std::string("run 0.3\n") + kMissOnA);
    dump = road.Dump("MissClickMarker ScrollViewA");
    // A null object means that no marker exists at all. The sum below would read 17 had the tap
    // counted as a miss.
    EXPECT_TRUE(Obj(dump, "MissClickMarker").is_null()) << "a tap within a second of the pinch";
    EXPECT_EQ(dump["core"]["AchivesTimerSumm"], 0);
    EXPECT_EQ(Obj(dump, "ScrollViewA")["scroll"]["enabled"], true);

    // Pinching far beyond either bound stops exactly on it.
    ROAD(road, "pinch 540 1396 100 900 0.3");
    // At the rate above, 800 px would add 3.2 to 1.4 and reach 4.6. The scale is held at 2.0, and
    // the opposite pinch, which would lead to -1.2, at 1.0. Both are compared exactly because the
    // bound itself is the result.
    EXPECT_EQ(ScaleX(road.Dump("ImagePictureA"), "ImagePictureA"), 2.0);
    ROAD(road, "run 0.5\npinch 540 1396 900 100 0.3");
    dump = road.Dump("ImagePictureA ImagePictureB");
    EXPECT_EQ(ScaleX(dump, "ImagePictureA"), 1.0);
    EXPECT_EQ(ScaleX(dump, "ImagePictureB"), 1.0);

    // Once the guard has run down, a tap beside the zones is a miss on both pictures.
    ROAD(road, std::string("run 1.5\n") + kMissOnA);
    dump = road.Dump("ImagePictureA/MissClickMarker ImagePictureB/MissClickMarker");
    EXPECT_TRUE(Active(dump, "ImagePictureA/MissClickMarker"));
    EXPECT_TRUE(Active(dump, "ImagePictureB/MissClickMarker"));
    // Comparing `pos` under each parent, not `world`, checks that the miss is marked at the same
    // place within both pictures.
    EXPECT_EQ(Obj(dump, "ImagePictureA/MissClickMarker")["pos"], Obj(dump, "ImagePictureB/MissClickMarker")["pos"]);
    EXPECT_EQ(dump["core"]["AchivesTimerSumm"], 17);
}

// Given and RewardedShown are separate because a request does not promise a hint: an ad closed
// early or not ready is still requested but gives nothing, while with ads off the hint comes
// without a request.
struct HintCase {
    const char* Name;
    const char* Setup;   // settings and ad commands before the launch
    bool Given;          // the hint is given
    bool RewardedShown;  // a rewarded ad is requested
};

class HintRoad : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintRoad, TheHelpButtonPointsAtTheFirstUnfoundZoneOnBothPictures) {
    const HintCase& c = GetParam();
    Road road;
    ROAD(road, ToLevel(1, c.Setup));
    // "solve 1" finds zone 1 first, so a hint that merely picked zone 1 would fail.
    ROAD(road, "solve 1\nrun 0.5\ntap ButtonHelp\nframes 1");
    auto dump = road.Dump("tag:DiffZonePointer Zone2a Zone2b");
    EXPECT_EQ(AdTimes(dump, "rewarded").size(), c.RewardedShown ? 1U : 0U);
    // This refers into `dump` and is invalid once `dump` is assigned again, which is why the later
    // checks call Obj anew.
    const Json& pointers = Obj(dump, "tag:DiffZonePointer");
    if (!c.Given) {
        EXPECT_TRUE(pointers.empty());
        // The key is absent until the first hint is given, so the test looks for the key and not
        // for a zero.
        EXPECT_FALSE(dump["settings"].contains("RewardLover"));
        return;
    }
    // The loop below indexes both pointers, so a wrong count must end the test here.
    ASSERT_EQ(pointers.size(), 2U);
    // The lowest-numbered unfound zone: zone 1 was found, so zone 2, on A and on B.
    for (int i = 0; i < 2; ++i) {
        const Json& zone = Obj(dump, i == 0 ? "Zone2a" : "Zone2b")["world"];
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(pointers[i]["world"][axis].get<double>(), zone[axis].get<double>(), 1e-3) << i << axis;
        }
    }
    EXPECT_TRUE(SameColor(pointers[0]["image"]["color"], dump["core"]["ButtonIconColor"]));
    EXPECT_EQ(pointers[0]["audio"]["plays"], 1) << "only the pointer on A sounds";
    EXPECT_EQ(pointers[1]["audio"]["plays"], 0);
    // Counts hints given, also those given without an ad, as the NoAds case runs through here too.
    EXPECT_EQ(dump["settings"]["RewardLover"], 1);
    EXPECT_GE(dump["core"]["TroubleCounter"].get<int>(), 59);

    // A find removes the pointers a moment later; the next hint points further on.
    ROAD(road, "solve 1\nrun 0.3");
    dump = road.Dump("tag:DiffZonePointer");
    EXPECT_TRUE(Obj(dump, "tag:DiffZonePointer").empty());
    // One frame and 10.1 s take the pointers just past their lifetime, this time with no find to
    // remove them.
    ROAD(road, "tap ButtonHelp\nframes 1\nrun 10.1");
    dump = road.Dump("tag:DiffZonePointer");
    EXPECT_TRUE(Obj(dump, "tag:DiffZonePointer").empty()) << "pointers live 10 s";
    EXPECT_EQ(dump["settings"]["RewardLover"], 2);
}

// An empty Setup relies on the harness's defaults, under which a rewarded ad is ready and runs to
// completion.
INSTANTIATE_TEST_SUITE_P(Road, HintRoad,
                         ::testing::Values(HintCase{"NoAds", "settings int na 1\n", true, false},
                                           HintCase{"RewardedAdCompleted", "", true, true},
                                           HintCase{"RewardedAdClosedEarly", "ads rewarded close\n", false, true},
                                           HintCase{"NoRewardedAdReady", "ads ready rewarded no\n", false, true}),
                         CaseName<HintCase>);

// The help glyph on its button: faint while no rewarded ad is ready, standing out at 3:1 or
// more once one is (the readiness is looked at every 3 s).
TEST(HintRoadGlyph, TheHelpGlyphStandsOutOnlyWhileARewardedAdIsReady) {
    const auto contrast = [](const Json& dump) {
        const auto color = [](const Json& c) {
            return tandrel::Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
        };
        return ContrastRatio(color(Obj(dump, "ButtonHelp/Image")["image"]["color"]),
                             color(Obj(dump, "ButtonHelp")["image"]["color"]));
    };
    Road road;
    ROAD(road, ToLevel(1, "ads ready rewarded no\n"));
    ROAD(road, "run 3.1");
    auto dump = road.Dump("ButtonHelp ButtonHelp/Image ButtonHelp/ImageAds");
    const float faint = contrast(dump);
    EXPECT_LT(faint, 2.0f);
    EXPECT_GT(faint, 1.1f);
    EXPECT_EQ(Obj(dump, "ButtonHelp/ImageAds")["image"]["enabled"], true);
    ROAD(road, "ads ready rewarded yes\nrun 3.1");
    EXPECT_GE(contrast(road.Dump("ButtonHelp ButtonHelp/Image")), 3.0f);
}

// The first case meets both conditions for a penalty, and each of the others changes one: five
// levels won in place of six, or ads off.
struct PenaltyCase {
    const char* Name;
    int Progress;
    const char* Setup;
    bool Penalised;
};

class MissPenaltyRoad : public ::testing::TestWithParam<PenaltyCase> {};

TEST_P(MissPenaltyRoad, TheThirdMissSinceTheLastFindCountsDownToAnInterstitial) {
    const PenaltyCase& c = GetParam();
    Road road;
    ROAD(road, ToLevel(c.Progress, c.Setup));
    // The click blocker that a miss shows lets taps through again after 0.35 s.
    ROAD(road, std::string(kMissOnA) + "run 0.5\n" + kMissOnA + "run 0.5\n" + kMissOnA);
    auto dump = road.Dump("PanelMissClick");
    EXPECT_EQ(dump["core"]["AchivesTimerSumm"], 30) << "three misses pull the pace towards 35: 17, 26, 30";
    EXPECT_EQ(Active(dump, "PanelMissClick"), c.Penalised);
    const double shownAt = dump["t"].get<double>();

    ROAD(road, "run 0.6");
    dump = road.Dump("PanelMissClick/TextTimerMC PanelMissClick/PanelMC PanelMissClick/TextReasonMC");
    if (c.Penalised) {
        EXPECT_EQ(Obj(dump, "PanelMissClick/TextTimerMC")["text"], "3");
        EXPECT_NEAR(Obj(dump, "PanelMissClick/PanelMC")["image"]["color"][3].get<double>(), 0.4, 1e-5);
        // One line says why the player waits, above the countdown and on the screen.
        const Json& reason = Obj(dump, "PanelMissClick/TextReasonMC");
        EXPECT_TRUE(Active(dump, "PanelMissClick/TextReasonMC"));
        EXPECT_EQ(reason["text"], PanelMCStarter::kReason);
        const Json& count = Obj(dump, "PanelMissClick/TextTimerMC");
        EXPECT_GE(reason["rect"][1].get<double>(), count["rect"][3].get<double>());
        EXPECT_GE(reason["rect"][0].get<double>(), 0);
        EXPECT_LE(reason["rect"][2].get<double>(), dump["core"]["ScreenWidth"].get<double>());
    }
    ROAD(road, "run 1.2");
    dump = road.Dump("PanelMissClick");
    EXPECT_FALSE(Active(dump, "PanelMissClick"));
    const std::vector<double> interstitials = AdTimes(dump, "interstitial");
    ASSERT_EQ(interstitials.size(), c.Penalised ? 1U : 0U);
    if (c.Penalised) {
        EXPECT_NEAR(interstitials[0] - shownAt, 1.55, 0.05);
        EXPECT_EQ(EventCount(dump, "ad_impression"), 2) << "the banner's and the interstitial's";
    }
    EXPECT_EQ(dump["core"]["AdsPenaltyCounter"], 0);
}

INSTANTIATE_TEST_SUITE_P(Road, MissPenaltyRoad,
                         ::testing::Values(PenaltyCase{"SixLevelsWonAdsOn", 6, "", true},
                                           PenaltyCase{"FiveLevelsWon", 5, "", false},
                                           PenaltyCase{"AdsOff", 6, "settings int na 1\n", false}),
                         CaseName<PenaltyCase>);

TEST(MissRoad, AFindForgivesTheMissesSoFar) {
    Road road;
    ROAD(road, ToLevel(6));
    // Two misses, a find, then one miss. Without the reset this would be the third and bring up
    // the panel; instead the counter reads 1. The closing "run 2" outlasts the countdown, so an
    // interstitial would have been seen.
    ROAD(road, std::string(kMissOnA) + "run 0.5\n" + kMissOnA + "run 0.5\nsolve 1\nrun 0.5\n" + kMissOnA + "run 2");
    const auto dump = road.Dump("PanelMissClick");
    EXPECT_FALSE(Active(dump, "PanelMissClick"));
    EXPECT_EQ(dump["core"]["AdsPenaltyCounter"], 1);
    EXPECT_TRUE(AdTimes(dump, "interstitial").empty());
}

TEST(TutorialRoad, TheFirstLevelStartsWithoutItsAidsAndGivesThemBackAfterTheIntroduction) {
    Road road;
    // A fresh start stores no progress, so Play opens level 0, the one with the introduction.
    ROAD(road, std::string(kToMenuFresh) + kPlay);
    auto dump = road.Dump("ButtonZoom ButtonHelp Tutorial");
    // Reads the button's own switch, not the `active` field that Active() uses.
    EXPECT_FALSE(Obj(dump, "ButtonZoom")["activeSelf"].get<bool>());
    EXPECT_FALSE(Obj(dump, "ButtonHelp")["activeSelf"].get<bool>());
    // The picture fades in after its 1.5 s wait and out again.
    ROAD(road, "run 1.5");
    dump = road.Dump("Tutorial");
    EXPECT_GT(Obj(dump, "Tutorial")["image"]["color"][3].get<double>(), 0.0);
    ROAD(road, "run 9");
    dump = road.Dump("ButtonZoom ButtonHelp Tutorial");
    EXPECT_EQ(Obj(dump, "Tutorial")["image"]["color"][3], 0.0);
    // The picture has faded out completely, yet the aids are still off: they come back only some
    // time after the fade, within the next 3 s.
    EXPECT_FALSE(Obj(dump, "ButtonZoom")["activeSelf"].get<bool>());
    ROAD(road, "run 3");
    dump = road.Dump("ButtonZoom ButtonHelp");
    EXPECT_TRUE(Active(dump, "ButtonZoom"));
    EXPECT_TRUE(Active(dump, "ButtonHelp"));
}

}  // namespace
}  // namespace tandrel::road
