// Hints: the help button's pointers, paid for by a rewarded ad unless ads are off, the reward
// lover count and the help glyph's readiness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/contrast.h"
#include "engine/resources.h"
#include "engine/widgets/image.h"
#include "play/gameplay.h"
#include "services/ads_controller.h"
#include "state/core.h"

#include "play_aids_fixture.h"

namespace tandrel {
namespace {

// The initializer list makes the level and then the Gameplay on it; the body adds the pointer
// template and an icon colour distinct enough to recognise on the pointers.
class Hints : public PlayAids {
protected:
    Hints() : level(MakeLevel(3)), g(MakeGameplay(level)) {
        Load("templates/Pointer", R"({"object": {"name": "Pointer", "tag": "DiffZonePointer",
            "components": [{"type": "Image"}, {"type": "AudioSource"}]}})");
        g.DiffZonePointerPref = f.E->Resources().LoadTemplate("templates/Pointer");
        Core::ButtonIconColor = {0.1f, 0.2f, 0.3f, 1};
        f.Frames(1);
    }
    std::vector<Object*> Pointers() { return f.E->FindAllWithTag("DiffZonePointer"); }
    // Must stay declared above g: members are initialised in declaration order, and g is made from
    // level.
    Object& level;
    Gameplay& g;
};

// Zone 1 counts as found once its image on picture A has an alpha of 1, so the lowest zone left is
// 2. The checks at 9.9 s and 10.1 s bracket the moment the pointers go.
TEST_F(Hints, FreeHintPointsAtTheLowestUnfoundZoneOnBothPicturesForTenSeconds) {
    Core::NoAds = true;
    level.FindPath(std::string(kPictureA) + "/Zone1a")->GetComponent<Image>()->Color.A = 1;  // found
    g.ShowRewardAd();
    const auto pointers = Pointers();
    ASSERT_EQ(pointers.size(), 2u);
    const Object* zone2a = level.FindPath(std::string(kPictureA) + "/Zone2a");
    const Object* zone2b = level.FindPath(std::string(kPictureB) + "/Zone2b");
    EXPECT_EQ(pointers[0]->Parent(), zone2a->Parent());
    EXPECT_NEAR(pointers[0]->WorldPosition().X, zone2a->WorldPosition().X, 1e-3);
    EXPECT_NEAR(pointers[0]->WorldPosition().Y, zone2a->WorldPosition().Y, 1e-3);
    EXPECT_NEAR(pointers[1]->WorldPosition().Y, zone2b->WorldPosition().Y, 1e-3);
    EXPECT_EQ(pointers[0]->GetComponent<Image>()->Color, Core::ButtonIconColor);
    EXPECT_EQ(Core::TroubleCounter, 2 * Core::TroubleCounterSart);
    f.Run(9.9);
    EXPECT_EQ(Pointers().size(), 2u);
    f.Run(0.2);
    EXPECT_TRUE(Pointers().empty());
}

// One second is well within a pointer's lifetime, so the first pair is still up when the second
// arrives. Indexes 0 and 2 are taken as the first pointer of each pair.
TEST_F(Hints, TwoHintsInARowPointAtTheSameZone) {
    Core::NoAds = true;
    g.ShowRewardAd();
    f.Run(1);
    g.ShowRewardAd();
    const auto pointers = Pointers();
    ASSERT_EQ(pointers.size(), 4u);
    EXPECT_NEAR(pointers[0]->WorldPosition().X, pointers[2]->WorldPosition().X, 1e-3);
}

TEST_F(Hints, RewardLoverCountsHintsAndReportsTheFifthAndThirtieth) {
    Core::NoAds = true;
    struct Case {
        int Stored;  // -1: absent
        int After;
        const char* Event;
    };
    // One fixture serves all the cases, so the stored count is rewritten before each hint. From 29
    // the count reaches 30 and reports; from 30 it moves on to 31 and stays silent.
    for (const Case c : {Case{-1, 1, nullptr}, Case{1, 2, nullptr}, Case{4, 5, "RewardLover_05"},
                         Case{29, 30, "RewardLover_30"}, Case{30, 31, nullptr}}) {
        if (c.Stored < 0) {
            f.Settings.Delete("RewardLover");
        } else {
            f.Settings.SetInt("RewardLover", c.Stored);
        }
        // Events pile up from case to case, so each case is measured against the size just before
        // its hint.
        const size_t events = f.Analytics.Events().size();
        g.ShowRewardAd();
        EXPECT_EQ(f.Settings.GetInt("RewardLover", 0), c.After);
        if (c.Event != nullptr) {
            ASSERT_EQ(f.Analytics.Events().size(), events + 1);
            EXPECT_EQ(f.Analytics.Events().back().Name, c.Event);
        } else {
            EXPECT_EQ(f.Analytics.Events().size(), events);
        }
    }
}

TEST_F(Hints, NoHintWhenTheRewardedAdIsNotReadyOrClosedEarly) {
    Object& ads = f.E->CreateRoot("AdsController");
    ads.AddComponent<AdsController>();
    f.Frames(1);  // Init
    f.Ads.SetReady(AdType::Rewarded, false);
    g.ShowRewardAd();
    EXPECT_TRUE(Pointers().empty());
    f.Ads.SetReady(AdType::Rewarded, true);
    f.Ads.SetRewardedOutcome(RecordingAds::RewardedOutcome::Close);
    g.ShowRewardAd();
    EXPECT_TRUE(Pointers().empty());
    // Neither the unready ad nor the one closed early may create the key at all.
    EXPECT_FALSE(f.Settings.Has("RewardLover"));
    f.Ads.SetRewardedOutcome(RecordingAds::RewardedOutcome::Complete);
    g.ShowRewardAd();
    EXPECT_EQ(Pointers().size(), 2u);
}

// A paid hint's pointers show for their whole 10 s after the ad closes: the reward comes while
// the ad still covers the game (it has the focus), 5 s in; the player closes it at 15 s.
TEST_F(Hints, APaidHintsPointersStartWhenTheAdCloses) {
    Object& ads = f.E->CreateRoot("AdsController");
    ads.AddComponent<AdsController>();
    f.Frames(1);  // Init
    f.Ads.SetRewardedOutcome(RecordingAds::RewardedOutcome::Close);
    g.ShowRewardAd();
    f.E->GetInput().QueueFocus(false);  // the ad opens over the game
    f.Run(5);
    ASSERT_TRUE(AdsController::_lastAction);
    AdsController::_lastAction();  // the reward
    EXPECT_EQ(f.Settings.GetInt("RewardLover", 0), 0) << "counted with the pointers";
    f.Run(10);
    EXPECT_TRUE(Pointers().empty()) << "the ad still covers the pictures";
    f.E->GetInput().QueueFocus(true);  // closed at 15 s
    f.Frames(1);
    EXPECT_EQ(Pointers().size(), 2u);
    EXPECT_EQ(f.Settings.GetInt("RewardLover", 0), 1);
    f.Run(9.8);
    EXPECT_EQ(Pointers().size(), 2u);
    f.Run(0.3);
    EXPECT_TRUE(Pointers().empty());
    // The next focus change brings no second hint.
    f.E->GetInput().QueueFocus(false);
    f.Frames(1);
    f.E->GetInput().QueueFocus(true);
    f.Frames(1);
    EXPECT_TRUE(Pointers().empty());
}

// The help glyph on its button (the icon colour): at least 3:1 while a rewarded ad is ready or
// ads are off, visibly fainter (yet there) while no help can be had; checked every 3 s.
TEST_F(Hints, HelpGlyphStandsOutWhenHelpIsReadyAndFadesWhenNot) {
    Object& ads = f.E->CreateRoot("AdsController");
    ads.AddComponent<AdsController>();
    auto* glyph = g.ButtonHelp->FindChild("Image")->GetComponent<Image>();
    const Color faces[] = {{1, 1, 1, 1}, {0.96f, 0.62f, 0.22f, 1}, {0.13f, 0.3f, 0.45f, 1}, {0, 0, 0, 1}};
    for (const Color face : faces) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{face.R, face.G, face.B}));
        Core::ICO_color = face;
        Core::BKG_color = {0.5f, 0.5f, 0.5f, 1};
        Core::NoAds = false;
        f.Ads.SetReady(AdType::Rewarded, true);
        f.Run(3.1);
        const float ready = ContrastRatio(glyph->Color, face);
        EXPECT_GE(ready, 3.0f);
        f.Ads.SetReady(AdType::Rewarded, false);
        f.Run(3.0);
        const float dimmed = ContrastRatio(glyph->Color, face);
        EXPECT_LE(dimmed, 1 + (ready - 1) / 2) << "faded to half the contrast or less";
        EXPECT_GE(dimmed, 1.1f) << "still to be seen";
        Core::NoAds = true;  // help is free: ready whatever the ads
        f.Run(3.0);
        EXPECT_FLOAT_EQ(ContrastRatio(glyph->Color, face), ready);
    }
}

}  // namespace
}  // namespace tandrel
