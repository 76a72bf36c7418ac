// The play aids: pinch zoom, the zoom button, hints, the victory grading, the celebration
// bubbles, the emoji and the tutorial, on small trees built in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/tree.h"
#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/body2d.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/text.h"
#include "play/achives_counter.h"
#include "play/aids_registration.h"
#include "play/bubble.h"
#include "play/bubble_generator.h"
#include "play/emoji.h"
#include "play/gameplay.h"
#include "play/pictures.h"
#include "play/pinch_zoom.h"
#include "play/play_registration.h"
#include "play/tutorial_02.h"
#include "services/ads_controller.h"
#include "state/core.h"
#include "state/game_config.h"
#include "support/engine_fixture.h"
#include "transition/curtain.h"

namespace tandrel {
namespace {

// Builds a small tree for each aid, acts on it by queued touches or direct calls, moves simulated
// time on and checks the tree, Core, the settings and the recorded services. Core and
// AdsController keep state between engines, so the fixture resets them before a test builds
// anything. The derived fixtures run a frame in their constructors, so their components have
// started when the test body begins. Timing is checked by bracketing: one look just before the
// expected moment and one just after it.
class PlayAids : public ::testing::Test {
protected:
    PlayAids() {
        Core::ResetForNewRun();
        AdsController::ResetForNewRun();
        RegisterPlayComponents(f.E->Types());
        RegisterAidComponents(f.E->Types());
        f.Host.SetScreen(1080, 1920);
    }
    // Runs while the engine fixture still exists, since members are destroyed after this body, and
    // leaves no ads state for the next test.
    ~PlayAids() override { AdsController::ResetForNewRun(); }

    Object& Child(Object& parent, const std::string& name) { return f.E->CreateChild(parent, name); }

    // A level tree: ScrollViewA/Viewport/ImagePictureA with Zone1a..Zone<zones>a, the same for B,
    // and a "Script" with Pictures referencing the zones.
    Object& MakeLevel(int zones) {
        Object& level = f.E->CreateRoot("Level");
        Object& script = Child(level, "Script");
        auto& pictures = script.AddComponent<Pictures>();
        for (const char side : {'A', 'B'}) {
            Object& view = Child(level, std::string("ScrollView") + side);
            Object& viewport = Child(view, "Viewport");
            Object& picture = Child(viewport, std::string("ImagePicture") + side);
            view.Size = viewport.Size = picture.Size = {1024, 768};
            view.LocalPosition = {0, side == 'A' ? 400.0f : -400.0f, 0};
            picture.AddComponent<Image>();
            auto& scroll = view.AddComponent<ScrollRect>();
            scroll.Content = picture.Handle();
            scroll.Viewport = viewport.Handle();
            // Both pictures get all five zones, and `zones` decides how many are active. With 3,
            // Zone4 and Zone5 exist, are listed in Pictures and are switched off.
            for (int k = 1; k <= 5; ++k) {
                Object& zone = Child(picture, "Zone" + std::to_string(k) + (side == 'A' ? "a" : "b"));
                // X runs from -200 to 200 in steps of 100 and Y from 20 to 100 in steps of 20. No
                // two zones of a picture share a coordinate, which lets the hint tests identify a
                // zone by position.
                zone.LocalPosition = {static_cast<float>(k * 100 - 300), static_cast<float>(k * 20), 0};
                auto& image = zone.AddComponent<Image>();
                // Transparent red: alpha 0 stands for a zone not found yet, alpha 1 for a found
                // one.
                image.Color = {1, 0, 0, 0};
                zone.SetActive(k <= zones);
                (side == 'A' ? pictures.DiffZoneA : pictures.DiffZoneB).push_back(zone.Handle());
            }
            (side == 'A' ? pictures.PhotoA : pictures.PhotoB) = picture.Handle();
        }
        return level;
    }

    // A play screen with just what the aids read.
    Gameplay& MakeGameplay(Object& level) {
        Object& holder = f.E->CreateRoot("GameplayScript");
        auto& g = holder.AddComponent<Gameplay>();
        g.PictureScene = level.Handle();
        Object& zoom = f.E->CreateRoot("ButtonZoom");
        zoom.AddComponent<Button>();
        g.ButtonZoom = zoom.Handle();
        g.ButtonZoomImagePlus = Child(zoom, "ImagePlus").Handle();
        Object& minus = Child(zoom, "ImageMinus");
        // The zoom button starts on its plus face, so the first ZoomButton() call enlarges.
        minus.SetActive(false);
        g.ButtonZoomImageMinus = minus.Handle();
        Object& help = f.E->CreateRoot("ButtonHelp");
        help.AddComponent<Button>();
        Child(help, "Image").AddComponent<Image>();
        g.ButtonHelp = help.Handle();
        return g;
    }

    static float ScaleOf(Object& level, const char* path) { return level.FindPath(path)->LocalScale.X; }

    void Load(const std::string& path, const std::string& json) { dir.Write(path + ".json", json); }

    // Declared before the engine fixture because that one is built from dir.Path(); swapping the
    // two would read a directory object that does not exist yet.
    testing::TempDir dir;
    testing::EngineFixture f{dir.Path()};
};

constexpr const char* kPictureA = "ScrollViewA/Viewport/ImagePictureA";
constexpr const char* kPictureB = "ScrollViewB/Viewport/ImagePictureB";

// ---------------------------------------------------------------------------------------------
// Pinch zoom

class Pinch : public PlayAids {
protected:
    // The base fixture is complete before `level` is initialised, so MakeLevel can already use the
    // engine. The handles must be set before the frame below, in which the component starts.
    Pinch() : level(MakeLevel(3)) {
        auto& pinch = level.AddComponent<PinchZoom>();
        pinch.ZoomSpeed = 1;
        pinch.PhotoA = level.FindPath(kPictureA)->Handle();
        pinch.PhotoB = level.FindPath(kPictureB)->Handle();
        pinch.ScrollViewA = level.FindChild("ScrollViewA")->Handle();
        pinch.ScrollViewB = level.FindChild("ScrollViewB")->Handle();
        f.Frames(1);  // PinchZoom starts: MinZoom = 1
    }
    // Two fingers `from` px apart about (500, 1000), then `to` px apart in the next frame.
    void TwoFingers(float from, float to) {
        // A frame between Down and Move gives the component a first distance to compare with. The
        // final Up clears both fingers, so a second call begins a new gesture instead of
        // continuing this one.
        auto& in = f.E->GetInput();
        in.QueueTouch(PointerEvent::Kind::Down, 0, {500 - from / 2, 1000});
        in.QueueTouch(PointerEvent::Kind::Down, 1, {500 + from / 2, 1000});
        f.Frames(1);
        in.QueueTouch(PointerEvent::Kind::Move, 0, {500 - to / 2, 1000});
        in.QueueTouch(PointerEvent::Kind::Move, 1, {500 + to / 2, 1000});
        f.Frames(1);
        in.QueueTouch(PointerEvent::Kind::Up, 0, {500 - to / 2, 1000});
        in.QueueTouch(PointerEvent::Kind::Up, 1, {500 + to / 2, 1000});
        f.Frames(1);
    }
    Object& level;
};

TEST_F(Pinch, SpreadingEnlargesBothPicturesByTheDistanceChange) {
    TwoFingers(200, 400);  // d = (200 - 400) / 1000 = -0.2
    // Spreading makes d negative, and the scale grows by its size: 1 + 0.2 = 1.2. Both pictures
    // take the same step, and Z keeps its 1.
    EXPECT_FLOAT_EQ(ScaleOf(level, kPictureA), 1.2f);
    EXPECT_FLOAT_EQ(ScaleOf(level, kPictureB), 1.2f);
    EXPECT_FLOAT_EQ(level.FindPath(kPictureA)->LocalScale.Z, 1.0f);
}

TEST_F(Pinch, ClampsExactlyAtTheBounds) {
    TwoFingers(100, 3000);
    EXPECT_EQ(ScaleOf(level, kPictureA), Core::MaxZoom);
    EXPECT_EQ(ScaleOf(level, kPictureB), Core::MaxZoom);
    // Closing by 2900 px asks for far less than the minimum. The two checks after it together also
    // pin Core::MinZoom to 1, the scale the level started with.
    TwoFingers(3000, 100);
    EXPECT_EQ(ScaleOf(level, kPictureA), Core::MinZoom);
    EXPECT_EQ(ScaleOf(level, kPictureB), 1.0f);
}

TEST_F(Pinch, OneOrThreeFingersChangeNothing) {
    auto& in = f.E->GetInput();
    for (int fingers : {1, 3}) {
        for (int i = 0; i < fingers; ++i) in.QueueTouch(PointerEvent::Kind::Down, i, {100.0f + 100 * i, 900});
        f.Frames(1);
        // Finger i moves from 100 + 100i to 100 + 300i. With three fingers the first two spread
        // from 100 to 300 px, which would zoom if the third touch were ignored.
        for (int i = 0; i < fingers; ++i) in.QueueTouch(PointerEvent::Kind::Move, i, {100.0f + 300 * i, 900});
        f.Frames(1);
        EXPECT_EQ(ScaleOf(level, kPictureA), 1.0f) << fingers;
        EXPECT_EQ(Core::ZoomTimer, 0) << fingers;
        EXPECT_TRUE(level.FindChild("ScrollViewA")->GetComponent<ScrollRect>()->Enabled()) << fingers;
        // All fingers go up before the next round; otherwise the single finger of the first round
        // would still be down in the second.
        for (int i = 0; i < fingers; ++i) in.QueueTouch(PointerEvent::Kind::Up, i, {100.0f + 300 * i, 900});
        f.Frames(1);
    }
}

TEST_F(Pinch, PausesScrollingForPointFourSecondsAndGuardsMissesForAboutASecond) {
    f.Run(1.0);  // the guard's countdown has begun
    auto* a = level.FindChild("ScrollViewA")->GetComponent<ScrollRect>();
    auto* b = level.FindChild("ScrollViewB")->GetComponent<ScrollRect>();
    // A change of 20 px is small, yet it is enough to pause both scroll views and arm the guard.
    TwoFingers(200, 220);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    EXPECT_GT(Core::ZoomTimer, 0);
    f.Run(0.45);
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
    EXPECT_GT(Core::ZoomTimer, 0);
    // 0.45 + 0.75 = 1.2 s after the gesture the guard has run out, well after scrolling came back.
    f.Run(0.75);
    EXPECT_EQ(Core::ZoomTimer, 0);
}

TEST_F(PlayAids, PinchWithoutItsPicturesDoesNothingButSaySo) {
    Object& level = MakeLevel(1);
    // The component's picture and scroll view handles stay unset, so it has nothing to scale. It
    // must log that once started, and two fingers on the screen must not arm the miss guard.
    level.AddComponent<PinchZoom>();
    f.Frames(1);
    EXPECT_TRUE(f.LogHas("pinch zoom is off"));
    auto& in = f.E->GetInput();
    in.QueueTouch(PointerEvent::Kind::Down, 0, {0, 0});
    in.QueueTouch(PointerEvent::Kind::Down, 1, {100, 0});
    f.Frames(1);
    EXPECT_EQ(Core::ZoomTimer, 0);
}

// ---------------------------------------------------------------------------------------------
// Zoom button

TEST_F(PlayAids, ZoomButtonAnimatesInTenStepsAndSwapsTheFaces) {
    Object& level = MakeLevel(3);
    Gameplay& g = MakeGameplay(level);
    // There is no PinchZoom in this tree to set the lower bound at its start, so the test sets it
    // by hand.
    Core::MinZoom = 1;
    f.Frames(1);
    g.ZoomButton();
    EXPECT_FALSE(g.ButtonZoom->GetComponent<Button>()->Interactable);
    EXPECT_FLOAT_EQ(ScaleOf(level, kPictureA), 1.1f);  // the first step at once
    f.Frames(4);                                       // one step a frame: a 0.02 s wait ends at the next frame
    EXPECT_FLOAT_EQ(ScaleOf(level, kPictureA), 1.5f);
    // Five of these frames take the scale from 1.5 to 2.0, and the sixth leaves time for the
    // ending: the faces swap and the button becomes interactable again. EXPECT_NEAR absorbs the
    // rounding of ten float additions.
    f.Frames(6);
    EXPECT_NEAR(ScaleOf(level, kPictureA), 2.0f, 1e-5);
    EXPECT_NEAR(ScaleOf(level, kPictureB), 2.0f, 1e-5);
    EXPECT_FALSE(g.ButtonZoomImagePlus->ActiveSelf());
    EXPECT_TRUE(g.ButtonZoomImageMinus->ActiveSelf());
    EXPECT_TRUE(g.ButtonZoom->GetComponent<Button>()->Interactable);

    g.ZoomButton();  // minus face: back out
    // The first step back to 1.9 happens in the call itself, so nine frames reach 1.0 and the
    // tenth covers the ending.
    f.Frames(10);
    EXPECT_NEAR(ScaleOf(level, kPictureA), 1.0f, 1e-5);
    EXPECT_TRUE(g.ButtonZoomImagePlus->ActiveSelf());
}

TEST_F(PlayAids, ZoomAtABoundOnlySwapsTheFaces) {
    Object& level = MakeLevel(3);
    Gameplay& g = MakeGameplay(level);
    Core::MinZoom = 1;
    // The scale is put at the upper bound while the button still shows its plus face. The press
    // then has no room to enlarge, and its one visible effect is that the face catches up with the
    // picture.
    level.FindPath(kPictureA)->LocalScale = {2, 2, 1};  // a pinch got there first
    level.FindPath(kPictureB)->LocalScale = {2, 2, 1};
    f.Frames(1);
    g.ZoomButton();
    f.Frames(10);
    EXPECT_EQ(ScaleOf(level, kPictureA), 2.0f);
    EXPECT_TRUE(g.ButtonZoomImageMinus->ActiveSelf());
}

TEST_F(PlayAids, BothPicturesMoveByPictureAsStep) {
    Object& level = MakeLevel(3);
    Gameplay& g = MakeGameplay(level);
    // Picture A runs from 1 to 2 in ten steps of 0.1, and B receives the same ten steps from its
    // own start, 1.5 to 2.5. B's result above 2 shows that A alone decides where the animation
    // ends.
    level.FindPath(kPictureB)->LocalScale = {1.5f, 1.5f, 1};
    f.Frames(1);
    g.ZoomButton();
    f.Run(0.3);
    EXPECT_NEAR(ScaleOf(level, kPictureA), 2.0f, 1e-5);
    EXPECT_NEAR(ScaleOf(level, kPictureB), 2.5f, 1e-5);
}

// ---------------------------------------------------------------------------------------------
// Hints

class Hints : public PlayAids {
protected:
    // `level` is declared before `g`, so it is initialised first; MakeGameplay needs it. The
    // template file has to be written before LoadTemplate reads it.
    Hints() : level(MakeLevel(3)), g(MakeGameplay(level)) {
        Load("templates/Pointer", R"({"object": {"name": "Pointer", "tag": "DiffZonePointer",
            "components": [{"type": "Image"}, {"type": "AudioSource"}]}})");
        g.DiffZonePointerPref = f.E->Resources().LoadTemplate("templates/Pointer");
        // An unusual colour, so that the later comparison shows the pointer was really tinted.
        Core::ButtonIconColor = {0.1f, 0.2f, 0.3f, 1};
        f.Frames(1);
    }
    std::vector<Object*> Pointers() { return f.E->FindAllWithTag("DiffZonePointer"); }
    Object& level;
    Gameplay& g;
};

TEST_F(Hints, FreeHintPointsAtTheLowestUnfoundZoneOnBothPicturesForTenSeconds) {
    // With NoAds set the hint is given at once, without a rewarded ad.
    Core::NoAds = true;
    // Marking the zone on picture A is enough for the hint to skip it: both pointers move on to
    // Zone2, although Zone1b keeps alpha 0.
    level.FindPath(std::string(kPictureA) + "/Zone1a")->GetComponent<Image>()->Color.A = 1;  // found
    g.ShowRewardAd();
    const auto pointers = Pointers();
    ASSERT_EQ(pointers.size(), 2u);
    const Object* zone2a = level.FindPath(std::string(kPictureA) + "/Zone2a");
    const Object* zone2b = level.FindPath(std::string(kPictureB) + "/Zone2b");
    // The pointer is a sibling of the zone and not its child, so it sits in the picture's own
    // space and moves and scales with it.
    EXPECT_EQ(pointers[0]->Parent(), zone2a->Parent());
    EXPECT_NEAR(pointers[0]->WorldPosition().X, zone2a->WorldPosition().X, 1e-3);
    EXPECT_NEAR(pointers[0]->WorldPosition().Y, zone2a->WorldPosition().Y, 1e-3);
    // Y is the telling coordinate for the second pointer. The two scroll views differ in height
    // and not in X, so the same zone has the same X on both pictures.
    EXPECT_NEAR(pointers[1]->WorldPosition().Y, zone2b->WorldPosition().Y, 1e-3);
    EXPECT_EQ(pointers[0]->GetComponent<Image>()->Color, Core::ButtonIconColor);
    // Giving a hint also sets the trouble counter to twice its starting value.
    EXPECT_EQ(Core::TroubleCounter, 2 * Core::TroubleCounterSart);
    f.Run(9.9);
    EXPECT_EQ(Pointers().size(), 2u);
    f.Run(0.2);
    EXPECT_TRUE(Pointers().empty());
}

TEST_F(Hints, TwoHintsInARowPointAtTheSameZone) {
    Core::NoAds = true;
    g.ShowRewardAd();
    // One second is well within the ten that a pointer lives, so the first pair is still there and
    // the second call brings the total to four.
    f.Run(1);
    g.ShowRewardAd();
    const auto pointers = Pointers();
    ASSERT_EQ(pointers.size(), 4u);
    // Comparing X is enough: zones of one picture lie 100 apart in X, and a zone and its twin on
    // the other picture share it. A hint does not mark its zone as found, so the next one picks
    // the same.
    EXPECT_NEAR(pointers[0]->WorldPosition().X, pointers[2]->WorldPosition().X, 1e-3);
}

TEST_F(Hints, RewardLoverCountsHintsAndReportsTheFifthAndThirtieth) {
    Core::NoAds = true;
    struct Case {
        int Stored;  // -1: absent
        int After;
        const char* Event;
    };
    // The stored count goes up by one for each hint, with an absent key counting as 0. An event
    // goes out when the new value is exactly 5 or 30, so 4 becomes 5 and reports, while 30 becomes
    // 31 and stays silent.
    for (const Case c : {Case{-1, 1, nullptr}, Case{1, 2, nullptr}, Case{4, 5, "RewardLover_05"},
                         Case{29, 30, "RewardLover_30"}, Case{30, 31, nullptr}}) {
        if (c.Stored < 0) {
            f.Settings.Delete("RewardLover");
        } else {
            f.Settings.SetInt("RewardLover", c.Stored);
        }
        // The recorder keeps the events of earlier rounds, so each case compares with the count
        // taken just before its own hint.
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
    // With a controller in the scene and NoAds not set by the test, the hint depends on the
    // rewarded ad. Three outcomes follow in turn: not ready, closed early and watched to the end.
    ads.AddComponent<AdsController>();
    f.Frames(1);  // Init
    f.Ads.SetReady(AdType::Rewarded, false);
    g.ShowRewardAd();
    EXPECT_TRUE(Pointers().empty());
    f.Ads.SetReady(AdType::Rewarded, true);
    f.Ads.SetRewardedOutcome(RecordingAds::RewardedOutcome::Close);
    g.ShowRewardAd();
    EXPECT_TRUE(Pointers().empty());
    // An ad closed early must not count as a hint either, so the key is still absent.
    EXPECT_FALSE(f.Settings.Has("RewardLover"));
    f.Ads.SetRewardedOutcome(RecordingAds::RewardedOutcome::Complete);
    g.ShowRewardAd();
    EXPECT_EQ(Pointers().size(), 2u);
}

TEST_F(Hints, HelpGlyphShowsReadinessEveryThreeSeconds) {
    Object& ads = f.E->CreateRoot("AdsController");
    ads.AddComponent<AdsController>();
    Core::ICO_color = {1, 1, 1, 1};
    Core::BKG_color = {0, 0, 0, 1};
    f.Frames(2);
    auto* glyph = g.ButtonHelp->FindChild("Image")->GetComponent<Image>();
    // Readiness is polled every three seconds, so 3.1 s takes in the first check. After the ad is
    // switched off, another 3.0 s takes in the second, which must recolour the glyph.
    f.Run(3.1);
    EXPECT_EQ(glyph->Color, Core::ICO_color);
    f.Ads.SetReady(AdType::Rewarded, false);
    f.Run(3.0);
    EXPECT_EQ(glyph->Color, Core::BKG_color);
}

// ---------------------------------------------------------------------------------------------
// Victory grading

TEST_F(PlayAids, PaceGradesIntoBadgesEmojiRateOfferAndTheNextInterstitial) {
    Object& level = MakeLevel(3);
    Gameplay& g = MakeGameplay(level);
    Object& emoji = f.E->CreateRoot("Emoji");
    emoji.AddComponent<Image>();
    emoji.AddComponent<Emoji>().EmojiImage = emoji.GetComponent<Image>()->HandleAs<Image>();
    emoji.SetActive(false);
    g.Emoji = emoji.Handle();
    for (int i = 0; i < 5; ++i) {
        Object& badge = f.E->CreateRoot("Achives" + std::to_string(i));
        badge.SetActive(false);
        g.Achives.push_back(badge.Handle());
    }
    Object& rate = f.E->CreateRoot("ButtonAchiveRate");
    rate.SetActive(false);
    g.ButtonAchiveRate = rate.Handle();
    // 16 is the first level at which the rating offer may appear, so in the table below the pace
    // alone decides.
    Core::CurrentPictureNumber = 16;

    struct Case {
        int S;
        int Badge;
        bool EmojiShown;
        bool RateShown;
    };
    // The values sit on both sides of each limit. 20 to 34 gives badge 0, 10 to 19 badge 1, 5 to 9
    // badge 2, 3 and 4 badge 3, 0 to 2 badge 4; 35 or a negative sum gives none. The emoji starts
    // at badge 2 and the offer at badge 3.
    for (const Case c :
         {Case{35, -1, false, false}, Case{-1, -1, false, false}, Case{34, 0, false, false}, Case{20, 0, false, false},
          Case{19, 1, false, false}, Case{10, 1, false, false}, Case{9, 2, true, false}, Case{5, 2, true, false},
          Case{4, 3, true, true}, Case{3, 3, true, true}, Case{2, 4, true, true}, Case{0, 4, true, true}}) {
        // ShowAchive is called for one win after another on the same objects, so what the previous
        // case switched on must be off again before the next.
        for (auto& b : g.Achives) b->SetActive(false);
        emoji.SetActive(false);
        rate.SetActive(false);
        Core::AchivesTimerSumm = c.S;
        for (auto& b : g.Achives) b->LocalRotation = 0;
        g.ShowAchive();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Achives[static_cast<size_t>(i)]->ActiveSelf(), i == c.Badge) << c.S;
        if (c.Badge >= 0) {
            const float tilt = g.Achives[static_cast<size_t>(c.Badge)]->LocalRotation;
            EXPECT_GE(tilt, -10) << c.S;
            EXPECT_LE(tilt, 10) << c.S;
        }
        EXPECT_EQ(emoji.ActiveSelf(), c.EmojiShown) << c.S;
        EXPECT_EQ(rate.ActiveSelf(), c.RateShown) << c.S;
        // A win without a badge leads to an interstitial at the next curtain; a badge spares the
        // player from it.
        EXPECT_EQ(Core::CurtainAdShow, c.Badge < 0) << c.S;
    }
    // The offer waits for level 16 and never comes once the player has rated.
    Core::AchivesTimerSumm = 0;
    // A sum of 0 would earn the offer by pace, so level 15 is the one thing holding it back. Level
    // 40 then passes that test, and the stored key takes over. Its text plays no part, hence the
    // arbitrary "x".
    rate.SetActive(false);
    Core::CurrentPictureNumber = 15;
    g.ShowAchive();
    EXPECT_FALSE(rate.ActiveSelf());
    Core::CurrentPictureNumber = 40;
    f.Settings.SetString("Rate", "x");
    g.ShowAchive();
    EXPECT_FALSE(rate.ActiveSelf());
}

// Stands in for the curtain: remembers where it was asked to go.
class CurtainProbe : public Curtain {
    TANDREL_COMPONENT(CurtainProbe)
public:
    std::vector<std::string> Targets;
    // Left empty so that the real curtain's start code does not run in these small trees.
    void OnStart() override {}
    void CloseCurtains(std::string next) override { Targets.push_back(std::move(next)); }
};

const TypeInfo& CurtainProbe::StaticType() {
    // The probe takes the type name "Curtain" and publishes CloseCurtains under its usual name, so
    // a lookup by those names reaches the probe. The static is built on the first call and shared
    // from then on.
    static const TypeInfo info =
        TypeBuilder<CurtainProbe>("Curtain").Method("CloseCurtains", &CurtainProbe::CloseCurtains).Build();
    return info;
}

class Victory : public PlayAids {
protected:
    Victory() : level(MakeLevel(1)), g(MakeGameplay(level)) {
        GameConfig::ResetForNewRun();
        Object& curtains = f.E->CreateRoot("Curtains");
        curtain = &curtains.AddComponent<CurtainProbe>();
        g.Curtains = curtains.Handle();
        Object& panel = f.E->CreateRoot("PanelWin");
        panel.AddComponent<AudioSource>();
        panel.SetActive(false);
        g.PanelWin = panel.Handle();
        Object& next = Child(panel, "ButtonNext");
        next.AddComponent<Button>();
        Object& label = Child(next, "Text");
        label.AddComponent<Text>();
        auto& animation = label.AddComponent<Animation>();
        animation.Clips.push_back({"Pulse", 0.1f, false, {}, {}});
        g.ButtonNext = next.Handle();
        Object& gameWin = f.E->CreateRoot("PanelGameWin");
        gameWin.SetActive(false);
        g.PanelGameWin = gameWin.Handle();
        // The three slots get three separate objects that share a name. The tests reach them
        // through the handles, so the name does not matter.
        for (auto* slot : {&g.ButtonRate, &g.ButtonNotRate, &g.ButtonOkRate}) *slot = Child(gameWin, "Button").Handle();
        Object& stamp = f.E->CreateRoot("StampCompleted");
        stamp.SetActive(false);
        g.StampCompleted = stamp.Handle();
        f.Frames(1);
    }
    // Starts from the ButtonNext handle, so a test can read the play count even while the win
    // panel is hidden.
    Animation& NextAnimation() { return *g.ButtonNext->FindChild("Text")->GetComponent<Animation>(); }
    Object& level;
    Gameplay& g;
    CurtainProbe* curtain = nullptr;
};

TEST_F(Victory, TheWinShowsThePanelAfterOneSecondAndTheNextLabelPulsesFromTwoSecondsOn) {
    Core::StartDiffCount = 1;
    Core::DiffCount = 1;
    // The timeline from this call: no panel at 0.95 s, panel at 1.05 s, no pulse at 2.95 s, first
    // pulse by 3.10 s and second by 3.30 s. The pulse therefore starts two seconds after the panel
    // and then repeats by itself.
    g.DiffCountVizualizator();
    f.Run(0.95);
    EXPECT_FALSE(g.PanelWin->ActiveSelf());
    f.Run(0.1);
    EXPECT_TRUE(g.PanelWin->ActiveSelf());
    EXPECT_GE(g.PanelWin->GetComponent<AudioSource>()->Pitch, 0.8f);
    EXPECT_LE(g.PanelWin->GetComponent<AudioSource>()->Pitch, 1.2f);
    f.Run(1.9);
    EXPECT_EQ(NextAnimation().Plays(), 0);
    f.Run(0.15);
    EXPECT_EQ(NextAnimation().Plays(), 1);
    f.Run(0.2);
    EXPECT_EQ(NextAnimation().Plays(), 2);
    // Hidden with its panel, the label is not found and nothing plays; shown again, it pulses.
    g.PanelWin->SetActive(false);
    f.Run(1);
    EXPECT_EQ(NextAnimation().Plays(), 2);
    // Showing the panel again makes the label findable, and the repeating call still running from
    // the first win picks it up within 0.25 s. A fresh two-second wait would fail the check below.
    g.VictoryShow();  // the next win: the running repeating call is enough
    f.Run(0.25);
    EXPECT_GE(NextAnimation().Plays(), 3);
}

TEST_F(Victory, StampComesOneSecondAfterTheGradeTiltedByAWholeNumberOfDegrees) {
    // The tilt is random, so twenty rounds sample it. The range is half open: -30 can occur and 30
    // cannot. A round lasts 1.05 s, long enough for its stamp to come before the next round hides
    // it.
    for (int i = 0; i < 20; ++i) {
        g.StampCompleted->LocalRotation = 0;
        g.StampCompleted->SetActive(false);
        Core::AchivesTimerSumm = 40;  // no badge: the stamp comes all the same
        g.ShowAchive();
        f.Run(0.95);
        EXPECT_FALSE(g.StampCompleted->ActiveSelf());
        f.Run(0.1);
        ASSERT_TRUE(g.StampCompleted->ActiveSelf());
        const float r = g.StampCompleted->LocalRotation;
        EXPECT_EQ(r, std::floor(r));
        EXPECT_GE(r, -30);
        EXPECT_LT(r, 30);
    }
}

TEST_F(Victory, GameCompletePanelOffersRatingUntilThePlayerHasRated) {
    g.ShowGameWinPanel();
    EXPECT_TRUE(g.PanelGameWin->ActiveSelf());
    EXPECT_TRUE(g.ButtonRate->ActiveSelf());
    EXPECT_TRUE(g.ButtonNotRate->ActiveSelf());
    EXPECT_FALSE(g.ButtonOkRate->ActiveSelf());
    // The presence of the key marks a player who has rated; the text is not compared. The same
    // call then shows the OK button in place of the other two.
    f.Settings.SetString("Rate", "anything");
    g.ShowGameWinPanel();
    EXPECT_FALSE(g.ButtonRate->ActiveSelf());
    EXPECT_FALSE(g.ButtonNotRate->ActiveSelf());
    EXPECT_TRUE(g.ButtonOkRate->ActiveSelf());
}

TEST_F(Victory, RatingOpensTheStorePageOfThePlatformAndClosesTheCurtain) {
    const GameConfig& config = GameConfig::Current(*f.E);
    struct Case {
        const char* Os;
        std::string Page;  // empty: none
    };
    for (const Case& c :
         {Case{"Android", config.StoreUrlAndroid}, Case{"IOS", config.StoreUrlIOS}, Case{"Windows", ""}}) {
        Core::OS = c.Os;
        // The rating stored by the previous case would otherwise satisfy the check on "Rate"
        // without this press having written it.
        f.Settings.Clear();
        const size_t opened = f.Browser.Opened().size();
        // Set to true first, so that the false expected below can come from nothing but the press.
        Core::CurtainAdShow = true;
        g.ButtonRateGame1();
        EXPECT_EQ(f.Settings.GetString("Rate", ""), "He liked my game, I'm happy!") << c.Os;
        EXPECT_FALSE(Core::CurtainAdShow);
        // Windows has no store page: no page is opened, but the rating is still stored and the
        // curtain still closes. This is checked before ButtonRateGame2, and the next case takes a
        // new count of opened pages.
        ASSERT_EQ(f.Browser.Opened().size(), opened + (c.Page.empty() ? 0 : 1)) << c.Os;
        if (!c.Page.empty()) {
            EXPECT_EQ(f.Browser.Opened().back(), c.Page);
        }
        EXPECT_EQ(curtain->Targets.back(), "Menu");
        // The second rating button differs in where it leads: back to Gameplay instead of to the
        // Menu.
        g.ButtonRateGame2();
        EXPECT_EQ(curtain->Targets.back(), "Gameplay");
    }
    Core::CurtainAdShow = true;
    g.ButtonNotRateGame();
    EXPECT_EQ(curtain->Targets.back(), "Menu");
    EXPECT_TRUE(Core::CurtainAdShow);  // declining changes nothing about the next interstitial
}

// ---------------------------------------------------------------------------------------------
// Celebration

class Bubbles : public PlayAids {
protected:
    Bubbles() {
        // The template's button calls Click on the Bubble of the same object, through the target
        // ".". Size 100 matters as well, since the start height checked later depends on it.
        Load("templates/Bubble", R"({"object": {"name": "Bubble", "tag": "Bubble", "size": [100, 100],
            "components": [{"type": "Image"}, {"type": "Shadow"}, {"type": "Body2D"}, {"type": "Bubble"},
                           {"type": "Button", "OnClick": [{"target": ".", "component": "Bubble", "method": "Click"}]}],
            "children": [{"name": "ImageAltColor", "components": [{"type": "Image"}]},
                         {"name": "AudioSourceBurst", "components": [{"type": "AudioSource"}]}]}})");
        Object& layer = f.E->CreateRoot("BubbleLayer");
        Object& holder = f.E->CreateRoot("BubbleGenerator");
        generator = &holder.AddComponent<BubbleGenerator>();
        generator->BubblePref = f.E->Resources().LoadTemplate("templates/Bubble");
        generator->ParrentCanvas = layer.Handle();
        // Click writes the number of popped bubbles into the object of this name, so it must exist
        // before a bubble is tapped.
        Object& label = f.E->CreateRoot("TextBubblesCount");
        label.AddComponent<Text>();
        f.Frames(1);
    }
    size_t Count() { return f.E->FindAllWithTag("Bubble").size(); }
    BubbleGenerator* generator = nullptr;
};

TEST_F(Bubbles, SpawnCountAndTimingFollowTheStoredProgress) {
    struct Case {
        int Progress;  // -1: absent
        int Count;
        double First;
        double Gap;
    };
    // The bubbles share a span of five seconds that begins two seconds after the call: the gap is
    // 5 / (count - 1) and the first comes at 2 + gap. Three bubbles give a gap of 2.5 and come at
    // 4.5 and 7; 54 give 5 / 53. The last one is thus due at 7 s in each case.
    for (const Case c :
         {Case{-1, 2, 7.0, 5.0}, Case{27, 2, 7.0, 5.0}, Case{28, 3, 4.5, 2.5}, Case{747, 54, 2 + 5.0 / 53, 5.0 / 53}}) {
        // Bubbles of the previous case would spoil the count. The frame that follows lets their
        // destruction take effect before the new spawning starts.
        for (Object* b : f.E->FindAllWithTag("Bubble")) f.E->Destroy(*b);
        f.Frames(1);
        if (c.Progress < 0) {
            f.Settings.Delete("Progress");
        } else {
            f.Settings.SetInt("Progress", c.Progress);
        }
        generator->StartGenerate();
        f.Run(c.First - 0.05);
        EXPECT_EQ(Count(), 0u) << c.Progress;
        f.Run(0.1);
        EXPECT_EQ(Count(), 1u) << c.Progress;
        // Waits end on frame boundaries: short gaps take a little longer than they say.
        f.Run(c.Gap * (c.Count - 1) + (c.Count - 1) * (1.0 / 30));
        EXPECT_EQ(Count(), static_cast<size_t>(c.Count)) << c.Progress;
        // With 54 bubbles the gap is under 0.1 s, so a spawner that ran on would show in this
        // extra second. The first bubble's twelve seconds are not over yet, so the count cannot
        // drop either.
        f.Run(1);
        EXPECT_EQ(Count(), static_cast<size_t>(c.Count)) << c.Progress;
    }
}

TEST_F(Bubbles, StopGenerateEndsTheSpawning) {
    generator->StartGenerate();
    f.Run(7.1);
    EXPECT_EQ(Count(), 1u);
    generator->StopGenerate();
    // Without stored progress the second bubble is due at 12 s. This run ends at 13.1 s, past that
    // moment but before the first bubble's life ends at about 19 s.
    f.Run(6);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(Bubbles, BubblesRiseLookRandomAndPopWhenTapped) {
    generator->StartGenerate();
    f.Run(7.1);
    Object* bubble = f.E->FindWithTag("Bubble");
    ASSERT_NE(bubble, nullptr);
    const auto* b = bubble->GetComponent<Bubble>();
    EXPECT_GE(b->Caliber, 0.4f);
    EXPECT_LE(b->Caliber, 2.0f);
    EXPECT_EQ(bubble->LocalScale.X, b->Caliber);
    // -960 is the lower edge of the 1920 px screen measured from its centre. The bubble starts at
    // least twice its scaled size below that, -1160 for a Caliber of 1, and the extra 50 allows
    // for its rise since spawning.
    EXPECT_LE(bubble->LocalPosition.Y, -960 - 2 * 100 * b->Caliber + 50);
    // Gravity is negative, so the body falls upwards; the Y comparison a second later confirms the
    // direction.
    const float gravity = bubble->GetComponent<Body2D>()->GravityScale;
    EXPECT_GE(gravity, -15);
    EXPECT_LE(gravity, -8);
    EXPECT_FLOAT_EQ(bubble->GetComponent<Image>()->Color.A, 0.8f);
    const float y = bubble->LocalPosition.Y;
    f.Run(1);
    EXPECT_GT(bubble->LocalPosition.Y, y);

    Core::SoundsEnable = false;
    bubble->GetComponent<Bubble>()->Click();
    EXPECT_EQ(Core::BubblesCount, 1);
    EXPECT_EQ(f.E->Find("TextBubblesCount")->GetComponent<Text>()->Value, "1");
    EXPECT_FALSE(bubble->FindChild("AudioSourceBurst")->GetComponent<AudioSource>()->IsPlaying());
    // Popping takes a moment, so the object is destroyed a little after the click. Afterwards the
    // test counts by tag and no longer touches the `bubble` pointer.
    f.Run(0.15);
    EXPECT_EQ(Count(), 0u);
}

TEST_F(Bubbles, ABubbleLivesTwelveSeconds) {
    generator->StartGenerate();
    f.Run(7.05);
    ASSERT_EQ(Count(), 1u);
    // Stops the second bubble, due at 12 s, from joining the count. The first came at about 7 s,
    // so it is still there at 18.95 s and gone at 19.15 s.
    generator->StopGenerate();
    f.Run(11.9);
    EXPECT_EQ(Count(), 1u);
    f.Run(0.2);
    EXPECT_EQ(Count(), 0u);
}

TEST_F(PlayAids, EmojiPicksAPictureAndTiltsOrSaysWhichOneIsMissing) {
    // A 1×1 PNG header is all the store reads.
    static constexpr char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0";
    // The length is passed explicitly because the header contains zero bytes, at which a plain C
    // string would end; the -1 drops the literal's own terminator.
    const std::string png(kPng, sizeof kPng - 1);
    for (int k = 0; k < 25; ++k)
        dir.Write("Emoji/" + std::string(k < 10 ? "000" : "00") + std::to_string(k) + ".png", png);
    Object& o = f.E->CreateRoot("Emoji");
    auto& image = o.AddComponent<Image>();
    auto& emoji = o.AddComponent<Emoji>();
    emoji.EmojiImage = image.HandleAs<Image>();
    int missing = 0;
    int found = 0;
    for (int i = 0; i < 60; ++i) {
        const size_t lines = f.Host.LogLines().size();
        // Start is called directly to draw again on the same object. Pictures 0000 to 0024 exist
        // and the draws reach beyond them, so sixty calls are expected to give both outcomes.
        emoji.Start();
        EXPECT_GE(o.LocalRotation, -6);
        EXPECT_LT(o.LocalRotation, 6);
        // A new log line is the sign of a missing picture. The rfind with position 0 tests for a
        // prefix, so the number at the end of the path stays free.
        if (f.Host.LogLines().size() > lines) {
            const std::string& line = f.Host.LogLines().back().Text;
            EXPECT_EQ(line.rfind("Ошибка при загрузке Эмодзи Emoji/00", 0), 0u) << line;
            ++missing;
        } else {
            ASSERT_TRUE(image.Picture);
            EXPECT_EQ(image.Picture->Path().rfind("Emoji/00", 0), 0u);
            ++found;
        }
    }
    EXPECT_GT(missing, 0);
    EXPECT_GT(found, 0);
}

// ---------------------------------------------------------------------------------------------
// Tutorial

TEST_F(PlayAids, TutorialHidesTheAidsFadesItsPictureAndGivesThemBack) {
    Object& help = f.E->CreateRoot("Help");
    // The tutorial finds the two buttons by tag, which is why their names here differ from the
    // tags.
    help.SetTag("ButtonHelp");
    Object& zoom = f.E->CreateRoot("Zoom");
    zoom.SetTag("ButtonZoom");
    Object& tut = f.E->CreateRoot("Tutorial");
    auto& image = tut.AddComponent<Image>();
    image.Color = {0.5f, 0.6f, 0.7f, 1};
    tut.AddComponent<Tutorial_02>().WaitTimer = 2;
    f.Frames(1);
    EXPECT_FALSE(help.ActiveSelf());
    EXPECT_FALSE(zoom.ActiveSelf());
    EXPECT_EQ(image.Color.A, 0);
    f.Run(1.95);
    EXPECT_EQ(image.Color.A, 0);
    float highest = 0;
    for (int i = 0; i < 25; ++i) {  // the fade in: 0.0 .. 0.9, a step every 0.04 s (two frames)
        f.Frames(1);
        // The highest alpha is kept over all frames because the peak can fall on any of them. Ten
        // steps of two frames need 20 frames, so 25 cover the whole fade in.
        highest = std::max(highest, image.Color.A);
    }
    EXPECT_NEAR(highest, 0.9f, 1e-5);
    // Fading changes alpha alone; the picture keeps the tint it had.
    EXPECT_FLOAT_EQ(image.Color.R, 0.5f);
    f.Run(2);  // the pause and the fade out
    EXPECT_EQ(image.Color.A, 0);
    EXPECT_FALSE(help.ActiveSelf());
    f.Run(9.4);  // t = 14.2: the ten seconds after the fade are not over
    EXPECT_FALSE(help.ActiveSelf());
    f.Run(0.3);
    EXPECT_TRUE(help.ActiveSelf());
    EXPECT_TRUE(zoom.ActiveSelf());
}

TEST_F(PlayAids, TutorialWithoutAZoomButtonStillHandlesTheHelpButton) {
    Object& help = f.E->CreateRoot("Help");
    help.SetTag("ButtonHelp");
    Object& tut = f.E->CreateRoot("Tutorial");
    tut.AddComponent<Image>();
    // No object carries the ButtonZoom tag here. A wait of 0 takes two seconds off the previous
    // test's timeline, so the help button is back within 12.5 s instead of about 14.5 s.
    tut.AddComponent<Tutorial_02>().WaitTimer = 0;
    f.Frames(1);
    EXPECT_FALSE(help.ActiveSelf());
    f.Run(12.5);
    EXPECT_TRUE(help.ActiveSelf());
}

TEST_F(PlayAids, SecondsCounterCountsWholeSeconds) {
    // Leftovers from an earlier level, to show that the counter clears both values when it starts.
    Core::AchivesTimer = 7;
    Core::AchivesTimerSumm = 9;
    f.E->CreateRoot("Counter").AddComponent<AchivesCounter>();
    f.Frames(1);
    EXPECT_EQ(Core::AchivesTimer, 0);
    EXPECT_EQ(Core::AchivesTimerSumm, 0);
    // Just under one second still counts as 0 and just over it as 1; fractions are not rounded up.
    f.Run(0.95);
    EXPECT_EQ(Core::AchivesTimer, 0);
    f.Run(0.1);
    EXPECT_EQ(Core::AchivesTimer, 1);
    f.Run(3);
    EXPECT_EQ(Core::AchivesTimer, 4);
}

}  // namespace
}  // namespace tandrel
