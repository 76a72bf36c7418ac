// Pictures and the miss path: set-up of the picture pair, missing photos, the linked scroll
// views, misses (pace, markers, what is ignored), the penalty and its countdown panel, and the
// click blocker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/text.h"
#include "play/click_blocker.h"
#include "support/play_fixture.h"

namespace tandrel {
namespace {

using testing::PlayFixture;

const Image* ImageOf(const Object* o) { return o->GetComponent<Image>(); }
std::string PicturePath(const Object* o) {
    // An image may have no picture when its photo failed to load, so the pointer is tested before
    // its path is read.
    const auto& picture = ImageOf(o)->Picture;
    return picture ? picture->Path() : "";
}
// Gives null when the photo has no such child, so callers assert on the result before they use it.
Object* Marker(const Object* photo) { return photo->FindChild("MissMarker"); }
// Markers already queued for destruction are left out, since they can still be listed among the
// children.
size_t Markers(const Object* photo) {
    size_t n = 0;
    for (const auto& c : photo->Children()) n += c->Name() == "MissMarker" && !c->PendingDestroy() ? 1 : 0;
    return n;
}
// Counts over the whole call log of the fixture, so a test that expects exactly one request needs
// a fresh fixture.
int Interstitials(const testing::EngineFixture& f) {
    int n = 0;
    for (const auto& call : f.Ads.Calls()) n += call.What == "interstitial" ? 1 : 0;
    return n;
}

// An empty spot of a picture, between its zones: the picture's centre.
Vec2 EmptySpot(const Object* photo) {
    const Vec3 p = photo->WorldPosition();
    return {p.X, p.Y};
}

TEST(PicturesSetUp, LoadsThePhotosTakesTheColoursAndOpensTheLevelToTaps) {
    PlayFixture p;
    p.StartLevel(0);
    const Pictures* pictures = p.LevelPictures();
    ASSERT_NE(pictures, nullptr);
    EXPECT_FALSE(p.Scene("CanvasGameplay/ClickBlocker")->ActiveSelf());
    EXPECT_EQ(pictures->ClickBlocker.Get(), p.Scene("CanvasGameplay/ClickBlocker"));
    EXPECT_EQ(p.InLevel("Sprite1"), nullptr);
    EXPECT_EQ(PicturePath(pictures->PhotoA.Get()), "Photos/p_0000a");
    EXPECT_TRUE(ImageOf(pictures->PhotoA.Get())->Enabled());
    // Picture B is photo A with the differences layer over it.
    EXPECT_EQ(PicturePath(pictures->PhotoB.Get()), "Photos/p_0000a");
    EXPECT_EQ(PicturePath(pictures->PhotoB->FindChild("ImageDiffs")), "Photos/p_0000b");
    EXPECT_EQ(Core::BKG_color, (Color{0.1f, 0.1f, 0.2f, 1}));
    EXPECT_EQ(Core::ICO_color, (Color{0.9f, 0.8f, 0.3f, 1}));
    EXPECT_EQ(ImageOf(p.InLevel("ImageLine"))->Color, Core::ICO_color);
}

// With only the second photo of picture 3 missing, picture A still shows its photo but picture B
// gets nothing, not even photo A as its base. With both missing, each path is logged once. In both
// cases a tap on zone 1 must still win.
TEST(PicturesSetUp, MissingPhotosAreLoggedAndPlayGoesOn) {
    struct Case {
        int Picture;
        std::vector<std::string> Missing;
        std::string PhotoA;
    };
    const Case cases[] = {
        {3, {"Photos/p_0003b"}, "Photos/p_0003a"},
        {2, {"Photos/p_0002a", "Photos/p_0002b"}, ""},
    };
    for (const Case& c : cases) {
        PlayFixture p;
        p.StartLevel(c.Picture);
        for (const std::string& path : c.Missing) {
            // The message is matched with its path appended, so changing the logged wording means
            // changing it here too.
            EXPECT_EQ(p.CountLog("Ошибка при загрузке картинки " + path), 1) << path;
        }
        const Pictures* pictures = p.LevelPictures();
        EXPECT_EQ(PicturePath(pictures->PhotoA.Get()), c.PhotoA);
        EXPECT_EQ(PicturePath(pictures->PhotoB.Get()), "") << "the base of picture B stays empty";
        EXPECT_EQ(PicturePath(pictures->PhotoB->FindChild("ImageDiffs")), "");
        // The zones still work: the level's one difference wins it.
        p.TapObject(*p.Zone(1, 'b'));
        EXPECT_TRUE(Core::Win) << c.Picture;
    }
}

// Each direction gets its own fixture, so a link that works only one way fails one of the two
// rounds. The target has different X and Y values, which shows up a swapped or uncopied axis.
TEST(PicturesScroll, EachViewFollowsTheOther) {
    for (const bool fromA : {true, false}) {
        PlayFixture p;
        p.StartLevel(0);
        ScrollRect* a = p.LevelPictures()->ScrollA.Get();
        ScrollRect* b = p.LevelPictures()->ScrollB.Get();
        (fromA ? a : b)->SetNormalizedPosition({1, 0.25f});
        // The view that was moved is checked as well: the follower must not push it back.
        for (const ScrollRect* view : {a, b}) {
            EXPECT_NEAR(view->NormalizedPosition().X, 1, 1e-4) << fromA;
            EXPECT_NEAR(view->NormalizedPosition().Y, 0.25, 1e-4) << fromA;
        }
    }
}

// The new pace is the integer mean of the old one and 35. From 10, (10 + 35) / 2 is 22 and then
// (22 + 35) / 2 is 28. Dropping the half makes 34 stay at 34, while 40 goes through 37 and 36 down
// to 35.
TEST(PicturesMiss, PullsThePaceHalfwayTowards35) {
    struct Case {
        int Before;
        std::vector<int> After;  // after each miss
    };
    const Case cases[] = {{10, {22, 28}}, {34, {34}}, {35, {35}}, {40, {37, 36, 35}}, {0, {17}}};
    for (const Case& c : cases) {
        PlayFixture p;
        p.StartLevel(0);
        // Set after the level has started, so that the miss works from exactly this value.
        Core::AchivesTimerSumm = c.Before;
        for (int expected : c.After) {
            p.Tap(EmptySpot(p.LevelPictures()->PhotoA.Get()));
            EXPECT_EQ(Core::AchivesTimerSumm, expected) << "from " << c.Before;
            // Without this the blocker raised by the miss would swallow the next tap, and the pace
            // would not move again.
            p.Scene("CanvasGameplay/ClickBlocker")->GetComponent<ClickBlocker>()->ClickBlockerOff();
        }
    }
}

// The same tap on zone 1 is made twice, once with the blocker up and once after it is switched off
// by hand, so the blocker alone explains the difference in DiffCount.
TEST(PicturesMiss, BlocksFurtherTapsUntilTheBlockerLetsGo) {
    PlayFixture p;
    p.StartLevel(0);
    p.Tap(EmptySpot(p.LevelPictures()->PhotoA.Get()));
    Object* blocker = p.Scene("CanvasGameplay/ClickBlocker");
    EXPECT_TRUE(blocker->ActiveSelf());
    p.TapObject(*p.Zone(1, 'a'));
    EXPECT_EQ(Core::DiffCount, 0) << "the blocker swallows the tap";
    blocker->GetComponent<ClickBlocker>()->ClickBlockerOff();
    EXPECT_FALSE(blocker->ActiveSelf());
    p.TapObject(*p.Zone(1, 'a'));
    EXPECT_EQ(Core::DiffCount, 1);
}

// The handlers are called directly, so the result depends on their own conditions and not on
// whether a tap reaches the picture. The last case shows that only the tapped side's scroll view
// matters: with B paused, a miss on A still counts.
TEST(PicturesMiss, IsIgnoredAfterTheWinDuringAPinchAndJustAfterTwoFingers) {
    struct Case {
        const char* Name;
        bool Win;
        int ZoomTimer;
        bool DisableA, DisableB;
        char Side;
        bool Counted;
    };
    const Case cases[] = {
        {"won", true, 0, false, false, 'A', false},
        {"two fingers a moment ago", false, 3, false, false, 'B', false},
        {"pinch pauses A", false, 0, true, false, 'A', false},
        {"pinch pauses B", false, 0, false, true, 'B', false},
        {"B paused, tap on A", false, 0, false, true, 'A', true},
    };
    for (const Case& c : cases) {
        PlayFixture p;
        // This is the progress at which the penalty cases below get their panel, so a counted miss
        // is expected to raise AdsPenaltyCounter to 1.
        Core::LastPictureNumber = 6;
        p.StartLevel(0);
        Pictures* pictures = p.LevelPictures();
        Core::Win = c.Win;
        Core::ZoomTimer = c.ZoomTimer;
        Core::AchivesTimerSumm = 10;
        // A disabled scroll view is how the handlers see a pinch in progress on that picture.
        pictures->ScrollA->SetEnabled(!c.DisableA);
        pictures->ScrollB->SetEnabled(!c.DisableB);
        if (c.Side == 'A') {
            pictures->ClickMissA();
        } else {
            pictures->ClickMissB();
        }
        // A counted miss takes the pace from 10 to 22, as (10 + 35) / 2 rounds down; an ignored
        // one leaves it at 10.
        EXPECT_EQ(Core::AchivesTimerSumm, c.Counted ? 22 : 10) << c.Name;
        EXPECT_EQ(Core::AdsPenaltyCounter, c.Counted ? 1 : 0) << c.Name;
        EXPECT_EQ(Markers(pictures->PhotoA.Get()), c.Counted ? 1u : 0u) << c.Name;
        EXPECT_EQ(Markers(pictures->PhotoB.Get()), c.Counted ? 1u : 0u) << c.Name;
        EXPECT_EQ(p.Scene("CanvasGameplay/ClickBlocker")->ActiveSelf(), c.Counted) << c.Name;
    }
}

// The offset is added to the centre of the tapped picture, so the same numbers can be checked
// against the centre of the other one. The cases cover both sides, and both a touch and a mouse
// press.
TEST(PicturesMiss, MarksTheFingerOnTheTappedPictureAndTheSamePointOnTheOther) {
    struct Case {
        char Side;
        bool Mouse;
        Vec2 Offset;  // from the picture's centre
    };
    const Case cases[] = {{'A', false, {40, -60}}, {'B', false, {-150, 90}}, {'B', true, {25, 30}}};
    for (const Case& c : cases) {
        PlayFixture p;
        p.StartLevel(0);
        Object* photoA = p.LevelPictures()->PhotoA.Get();
        Object* photoB = p.LevelPictures()->PhotoB.Get();
        Object* tapped = c.Side == 'A' ? photoA : photoB;
        Object* other = c.Side == 'A' ? photoB : photoA;
        const Vec2 at = EmptySpot(tapped) + c.Offset;
        if (c.Mouse) {
            // Press and release are queued in separate frames, so the click is spread over two
            // updates.
            p.F.E->GetInput().QueuePointer(PointerEvent::Kind::Down, at);
            p.F.Frames(1);
            p.F.E->GetInput().QueuePointer(PointerEvent::Kind::Up, at);
            p.F.Frames(1);
        } else {
            p.Tap(at);
        }
        ASSERT_NE(Marker(tapped), nullptr) << c.Side;
        ASSERT_NE(Marker(other), nullptr) << c.Side;
        const Vec3 world = Marker(tapped)->WorldPosition();
        EXPECT_NEAR(world.X, at.X, 1e-3) << c.Side;
        EXPECT_NEAR(world.Y, at.Y, 1e-3) << c.Side;
        // Local positions are compared because the two pictures stand at different places on the
        // screen, so the world positions differ.
        EXPECT_EQ(Marker(other)->LocalPosition, Marker(tapped)->LocalPosition) << c.Side;
        EXPECT_EQ(Marker(tapped)->LocalPosition.Z, 0);
        // The same point of the other picture, one picture apart on the screen.
        const Vec3 otherWorld = Marker(other)->WorldPosition();
        EXPECT_NEAR(otherWorld.X - EmptySpot(other).X, c.Offset.X, 1e-3);
        EXPECT_NEAR(otherWorld.Y - EmptySpot(other).Y, c.Offset.Y, 1e-3);
    }
}

// At 30 frames per second a tenth of a second is 3 frames, so the 28 sampled frames pass through
// ten alpha values, from 1.0 to 0.1. The fade must be the same with sounds off; only the play
// count changes.
TEST(MissMarker, FadesInTenthsOverOneSecondWithItsSound) {
    for (const bool sound : {true, false}) {
        PlayFixture p;
        Core::SoundsEnable = sound;
        p.StartLevel(0);
        Pictures* pictures = p.LevelPictures();
        pictures->ClickMissA();
        Object* marker = Marker(pictures->PhotoA.Get());
        ASSERT_NE(marker, nullptr);
        // The handle turns false once the marker is destroyed, which the raw pointer cannot show.
        const Ref<Object> handle = marker->Handle();
        p.F.Frames(1);  // its first frame
        EXPECT_EQ(marker->GetComponent<AudioSource>()->Plays(), sound ? 1 : 0);
        EXPECT_EQ(Marker(pictures->PhotoB.Get())->GetComponent<AudioSource>()->Plays(), sound ? 1 : 0);
        std::vector<float> alphas{ImageOf(marker)->Color.A};
        for (int frame = 0; frame < 28; ++frame) {  // 0.93 s
            p.F.Frames(1);
            // Stops the test before the raw pointer is read if the marker has gone too early.
            ASSERT_TRUE(handle) << "frame " << frame;
            const float a = ImageOf(marker)->Color.A;
            // Keeps one entry per step, however many frames the step lasts.
            if (a != alphas.back()) alphas.push_back(a);
        }
        const std::vector<float> expected{1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
        ASSERT_EQ(alphas.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-6) << i;
        EXPECT_EQ(ImageOf(marker)->Color.R, 1) << "only the alpha changes";
        p.F.Frames(3);  // 1.03 s
        EXPECT_FALSE(handle);
    }
}

// Misses on A and B feed one counter, so A, B, A makes three. The handlers are called directly
// because the blocker raised by the first miss would stop real taps.
TEST(PicturesPenalty, EveryThirdCountedMissFromTheSixthLevelWithAdsOn) {
    struct Case {
        const char* Name;
        int Progress;
        bool NoAds;
        bool Shown;
    };
    const Case cases[] = {
        {"progress 5", 5, false, false},
        {"progress 6", 6, false, true},
        {"ads off", 6, true, false},
    };
    for (const Case& c : cases) {
        PlayFixture p;
        Core::LastPictureNumber = c.Progress;
        Core::NoAds = c.NoAds;
        p.StartLevel(0);
        Pictures* pictures = p.LevelPictures();
        const Object* panel = pictures->PanelMissClick.Get();
        pictures->ClickMissA();
        pictures->ClickMissB();
        EXPECT_FALSE(panel->ActiveSelf()) << c.Name;
        pictures->ClickMissA();
        EXPECT_EQ(panel->ActiveSelf(), c.Shown) << c.Name;
        // The counter is back at zero in every case, whether or not the panel was shown.
        EXPECT_EQ(Core::AdsPenaltyCounter, 0) << c.Name;
    }
}

// Two misses, a find, then two more misses must not open the panel. If the find did not clear the
// count, the first miss after it would be the third and would open it.
TEST(PicturesPenalty, AFindForgivesTheMissesSoFar) {
    PlayFixture p;
    Core::LastPictureNumber = 6;
    p.StartLevel(0);
    Pictures* pictures = p.LevelPictures();
    pictures->ClickMissA();
    pictures->ClickMissA();
    // The find is a real tap, so the blocker left by the misses has to go first.
    p.Scene("CanvasGameplay/ClickBlocker")->GetComponent<ClickBlocker>()->ClickBlockerOff();
    p.TapObject(*p.Zone(1, 'a'));
    ASSERT_EQ(Core::DiffCount, 1);
    pictures->ClickMissB();
    pictures->ClickMissB();
    EXPECT_FALSE(pictures->PanelMissClick->ActiveSelf());
    pictures->ClickMissB();
    EXPECT_TRUE(pictures->PanelMissClick->ActiveSelf());
}

// The panel is watched frame by frame and only changes are recorded, which gives the order of fade
// steps and digits without fixing the frame each one falls on.
TEST(PenaltyPanel, FadesInCountsDownAndAsksForAnInterstitial) {
    PlayFixture p;
    Core::LastPictureNumber = 6;
    p.StartLevel(0);
    Pictures* pictures = p.LevelPictures();
    Object* panel = pictures->PanelMissClick.Get();
    const Image* background = ImageOf(panel);
    const Text* label = panel->FindChild("TextTimerMC")->GetComponent<Text>();
    for (int i = 0; i < 3; ++i) pictures->ClickMissA();
    // Read right after the third miss, with no frame in between, so the delay is measured from the
    // moment the panel opens.
    const double shown = p.F.E->Time();
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(label->Value, "");
    EXPECT_EQ(background->Color, (Color{0.2f, 0.3f, 0.4f, 0}));

    std::vector<float> alphas{background->Color.A};
    std::vector<std::string> labels;
    double requested = -1;
    // Sixty frames are 2 s, longer than the countdown, so a request that never comes ends the loop
    // with requested at -1 and fails the checks below.
    for (int frame = 0; frame < 60 && requested < 0; ++frame) {
        p.F.Frames(1);
        if (background->Color.A != alphas.back()) alphas.push_back(background->Color.A);
        if (!label->Value.empty() && (labels.empty() || labels.back() != label->Value)) labels.push_back(label->Value);
        if (Interstitials(p.F) > 0) requested = p.F.E->Time() - shown;
    }
    EXPECT_EQ(alphas, (std::vector<float>{0, 0.2f, 0.4f}));
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1", "0"}));
    // 1.55 s on the clock, a little more on whole frames.
    EXPECT_GE(requested, 1.55 - 1e-6);
    // Four frames of slack allow a request up to about 1.68 s.
    EXPECT_LE(requested, 1.55 + 4.0 / 30);
    EXPECT_EQ(Interstitials(p.F), 1);
    EXPECT_FALSE(panel->ActiveSelf());
    // Closing the panel leaves the last digit in the label.
    EXPECT_EQ(label->Value, "0");
}

TEST(PenaltyPanel, ShowsEachDigitForItsShareOfTheCountdown) {
    PlayFixture p;
    Core::LastPictureNumber = 6;
    p.StartLevel(0);
    Pictures* pictures = p.LevelPictures();
    for (int i = 0; i < 3; ++i) pictures->ClickMissA();
    const Text* label = pictures->PanelMissClick->FindChild("TextTimerMC")->GetComponent<Text>();
    // Steps 0.1 s apart: 3 four times, 2 three times, 1 three times, 0 four times.
    std::vector<std::pair<std::string, int>> runs;
    // The loop ends when the panel closes, so the last digit is not counted on after the
    // countdown.
    for (int frame = 0; frame < 60 && pictures->PanelMissClick->ActiveSelf(); ++frame) {
        p.F.Frames(1);
        if (label->Value.empty()) continue;
        // A new digit opens a run at 0, and the increment below counts its first frame, so the
        // totals are whole frames.
        if (runs.empty() || runs.back().first != label->Value) runs.emplace_back(label->Value, 0);
        ++runs.back().second;
    }
    // Guards the indexing below, which would read past the end if a digit were skipped.
    ASSERT_EQ(runs.size(), 4u);
    // Frames per digit at 30 frames per second: about 3 frames a step.
    EXPECT_GT(runs[0].second, runs[1].second);
    // The digits 2 and 1 have three steps each, so their runs must match to the frame, while 3 has
    // four steps and must last longer.
    EXPECT_EQ(runs[1].second, runs[2].second);
}

}  // namespace
}  // namespace tandrel
