// ZoneDiff and the found counter: a find on either twin, the pace of finds, the win, the
// progress it stores and reports, hint pointers and the explosion effect.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "play/explosion_animation.h"
#include "play/zone_diff.h"
#include "support/play_fixture.h"

namespace tandrel {
namespace {

using testing::PlayFixture;

// Dereferences the component without a check, so the object must carry an Image. The zones stay in
// the scene before a find, and an alpha of 0 is what keeps them unseen.
float Alpha(const Object* o) { return o->GetComponent<Image>()->Color.A; }
bool Interactable(const Object* o) { return o->GetComponent<Button>()->Interactable; }

// Keeps the recorded order, so comparing the whole list also catches a surplus, repeated or
// misplaced event.
std::vector<std::string> EventNames(const testing::EngineFixture& f) {
    std::vector<std::string> names;
    for (const auto& e : f.Analytics.Events()) names.push_back(e.Name);
    return names;
}

TEST(ZoneDiffFind, EitherTwinMarksBothAndExplodesOnlyTheTappedOne) {
    // Both sides are tapped in turn, so neither twin can be the only one that handles a find.
    for (const char side : {'a', 'b'}) {
        PlayFixture p;
        p.StartLevel(0);
        Object* tapped = p.Zone(2, side);
        Object* twin = p.Zone(2, side == 'a' ? 'b' : 'a');
        ASSERT_NE(tapped, nullptr);
        EXPECT_EQ(Alpha(tapped), 0) << side;
        EXPECT_EQ(Alpha(twin), 0) << side;
        // Both counters start away from the values expected after the find; otherwise the reset
        // checks below would pass without any reset.
        Core::TroubleCounter = 3;
        Core::AdsPenaltyCounter = 2;

        p.TapObject(*tapped);
        EXPECT_EQ(Core::DiffCount, 1) << side;
        EXPECT_EQ(tapped->GetComponent<Image>()->Color, (Color{0.9f, 0.1f, 0.1f, 1})) << side;
        EXPECT_EQ(Alpha(twin), 1) << side;
        EXPECT_FALSE(Interactable(tapped));
        EXPECT_FALSE(Interactable(twin));
        EXPECT_NE(tapped->FindChild("Explosion"), nullptr) << side;
        EXPECT_EQ(twin->FindChild("Explosion"), nullptr) << side;
        EXPECT_TRUE(p.G->DiffIcon[0]->FindChild("Mark")->ActiveSelf());
        EXPECT_FALSE(p.G->DiffIcon[1]->FindChild("Mark")->ActiveSelf());
        EXPECT_EQ(Core::TroubleCounter, Core::TroubleCounterSart);
        EXPECT_EQ(Core::AdsPenaltyCounter, 0);

        // The pair is found: neither twin counts again.
        p.TapObject(*twin);
        // Calling the handler directly bypasses the button, which is no longer interactable. This
        // shows that the find itself is guarded against counting twice, not only the tap.
        tapped->GetComponent<ZoneDiff>()->ClickZoneButton();
        EXPECT_EQ(Core::DiffCount, 1) << side;
    }
}

// Zones 4 and 1 are found in that order, yet icons 0 and 1 get the marks: the icon index comes
// from the number of finds so far, not from the zone's number.
TEST(ZoneDiffFind, FillsTheIconsInTheOrderOfTheFindsWithItsSound) {
    PlayFixture p;
    Core::SoundsEnable = true;
    p.StartLevel(0);
    p.TapObject(*p.Zone(4, 'a'));
    p.TapObject(*p.Zone(1, 'b'));
    EXPECT_TRUE(p.G->DiffIcon[0]->FindChild("Mark")->ActiveSelf());
    EXPECT_TRUE(p.G->DiffIcon[1]->FindChild("Mark")->ActiveSelf());
    EXPECT_FALSE(p.G->DiffIcon[2]->FindChild("Mark")->ActiveSelf());
    // Exactly one play after two finds means the second find did not start the first icon's sound
    // again.
    EXPECT_EQ(p.G->DiffIcon[0]->GetComponent<AudioSource>()->Plays(), 1);
    EXPECT_GE(p.G->DiffIcon[1]->FindChild("Mark")->GetComponent<Animation>()->Plays(), 1);
}

// The pace is a running average of the old pace and the new seconds, in whole numbers, not the
// mean of all finds. For 12, 8, 20 it goes 12, (12+8)/2 = 10, (10+20)/2 = 15, where the mean would
// be 13. For 5, 6, 1 the second step is 11/2, cut to 5. A pace of 0 counts as unset, so 0 then 7
// gives 7 and not 3.
TEST(ZoneDiffPace, EachFindAveragesItsSecondsIntoThePace) {
    struct Case {
        std::vector<int> Seconds;  // AchivesTimer at each find
        std::vector<int> Pace;     // AchivesTimerSumm after it
    };
    const Case cases[] = {
        {{12, 8, 20}, {12, 10, 15}},
        {{0, 7}, {0, 7}},  // a find in the first second leaves the pace unset
        {{5, 6, 1}, {5, 5, 3}},
    };
    for (const Case& c : cases) {
        PlayFixture p;
        p.StartLevel(0);
        for (size_t i = 0; i < c.Seconds.size(); ++i) {
            // The timer is written by hand in place of waiting. It has to be set before each tap,
            // because the find reads it and puts it back to 0.
            Core::AchivesTimer = c.Seconds[i];
            p.TapObject(*p.Zone(static_cast<int>(i) + 1, 'a'));
            EXPECT_EQ(Core::AchivesTimerSumm, c.Pace[i]) << "find " << i;
            EXPECT_EQ(Core::AchivesTimer, 0);
        }
    }
}

TEST(ZoneDiffWin, TheLastFindWinsTheLevel) {
    PlayFixture p;
    // The copy in memory and the stored value both sit at this level's index, so winning picture 1
    // is new progress and moves them to 2.
    Core::LastPictureNumber = 1;
    p.F.Settings.SetInt("Progress", 1);
    p.StartLevel(1);  // three differences
    p.TapObject(*p.Zone(1, 'a'));
    p.TapObject(*p.Zone(2, 'b'));
    EXPECT_FALSE(Core::Win);
    // A find that does not finish the level must report nothing.
    EXPECT_TRUE(EventNames(p.F).empty());
    p.TapObject(*p.Zone(3, 'a'));

    EXPECT_TRUE(Core::Win);
    EXPECT_EQ(Core::CurrentPictureNumber, 2);
    EXPECT_EQ(p.F.Settings.GetInt("Progress", -1), 2);
    // With three differences only icons 0 to 2 are in use.
    EXPECT_FALSE(p.G->DiffIcon[3]->ActiveSelf());
    EXPECT_FALSE(p.G->DiffIcon[4]->ActiveSelf());
    for (const char* b : {"ButtonZoom", "ButtonExit", "ButtonHelp"}) {
        EXPECT_FALSE(Interactable(p.Scene(std::string("CanvasGameplay/") + b))) << b;
    }
    ASSERT_EQ(p.F.Analytics.Events().size(), 1u);
    const auto& levelEnd = p.F.Analytics.Events()[0];
    EXPECT_EQ(levelEnd.Name, "level_end");
    ASSERT_EQ(levelEnd.Parameters.size(), 1u);
    // Picture indexes start at 0, so index 1 is reported as level 2. Reading the value as int64_t
    // also checks the type the event was given.
    EXPECT_EQ(std::get<int64_t>(levelEnd.Parameters[0].Value), 2);  // the level as the player sees it
    EXPECT_TRUE(p.Bubbles->IsRoutineRunning("BubbleSpawner"));      // the celebration has begun
    EXPECT_TRUE(p.G->IsInvoking("VictoryShow"));
}

TEST(ZoneDiffWin, StoresProgressOnlyWhenReachedAndReportsItsMilestones) {
    struct Case {
        const char* Name;
        int Picture;
        int Progress;
        bool AlreadyComplete;
        int ProgressAfter;
        std::vector<std::string> Events;
    };
    // A win makes the reached number picture + 1, and it is stored only when it exceeds the
    // progress. Winning 9 gives 10, and Level_10 is reported again on a repeat while progress is
    // still 10. Replaying 2 gives 3, below 50, so nothing is stored and only level_end goes out.
    const Case cases[] = {
        {"first win of 9", 9, 9, false, 10, {"level_end", "Level_10"}},
        {"win of 9 again at progress 10", 9, 10, false, 10, {"level_end", "Level_10"}},
        {"replay below progress", 2, 50, false, 50, {"level_end"}},
        {"last level", 747, 747, false, 748, {"level_end", "Game_Complete"}},
        {"last level again", 747, 748, true, 748, {"level_end"}},
    };
    for (const Case& c : cases) {
        PlayFixture p;
        p.F.Settings.SetInt("Progress", c.Progress);
        // The key marks an earlier completion. With it present, winning the last level again sends
        // no second Game_Complete.
        if (c.AlreadyComplete) p.F.Settings.SetString("GameComplete", "GameComplete");
        Core::LastPictureNumber = c.Progress;
        p.StartLevel(c.Picture);  // one difference
        p.TapObject(*p.Zone(1, 'a'));
        EXPECT_EQ(Core::CurrentPictureNumber, c.Picture + 1) << c.Name;
        EXPECT_EQ(p.F.Settings.GetInt("Progress", -1), c.ProgressAfter) << c.Name;
        EXPECT_EQ(Core::LastPictureNumber, c.ProgressAfter) << c.Name;
        EXPECT_EQ(EventNames(p.F), c.Events) << c.Name;
        EXPECT_EQ(p.F.Settings.Has("GameComplete"), c.Picture == 747) << c.Name;
    }
}

// Another copy of the game on the same data folder may have won further while this one
// played: the store holds more than this run's copy in memory. A win keeps the higher one.
TEST(ZoneDiffWin, NeverStoresALowerProgressThanTheStoreHolds) {
    struct Case {
        const char* Name;
        int Picture;
        int InMemory;  // LastPictureNumber, read at this run's menu start
        int Stored;    // "Progress" as the store holds it at the win
        int ProgressAfter;
        std::vector<std::string> Events;
    };
    // The higher of picture + 1 and the stored value wins, and memory follows it. Picture 2 gives
    // 3 against a stored 6, so 6 stays; picture 3 gives 4 against 2, so 4 is written. In the
    // milestone row the win reaches 10 but the store holds 15, so Level_10 is not sent.
    const Case cases[] = {
        {"stored ahead of the win", 2, 2, 6, 6, {"level_end"}},
        {"stored ahead, milestone level", 9, 9, 15, 15, {"level_end"}},
        {"the win reaches the stored level", 2, 2, 3, 3, {"level_end"}},
        {"the win goes beyond the stored level", 3, 1, 2, 4, {"level_end"}},
        {"store cleared meanwhile", 0, 0, -1, 1, {"level_end"}},
    };
    for (const Case& c : cases) {
        PlayFixture p;
        Core::LastPictureNumber = c.InMemory;
        // A negative value means that the key is not written at all, which is how the cleared
        // store is set up.
        if (c.Stored >= 0) p.F.Settings.SetInt("Progress", c.Stored);
        p.StartLevel(c.Picture);
        ASSERT_NE(p.Level(), nullptr) << c.Name;
        // These levels differ in their number of differences, so zones are tapped until the win,
        // and numbers without an active zone are passed over.
        for (int k = 1; k <= 5 && !Core::Win; ++k) {
            if (Object* zone = p.Zone(k, 'a'); zone != nullptr && zone->ActiveSelf()) p.TapObject(*zone);
        }
        ASSERT_TRUE(Core::Win) << c.Name;
        EXPECT_EQ(p.F.Settings.GetInt("Progress", -1), c.ProgressAfter) << c.Name;
        EXPECT_EQ(Core::LastPictureNumber, c.ProgressAfter) << c.Name;
        EXPECT_EQ(EventNames(p.F), c.Events) << c.Name;
    }
}

TEST(ZoneDiffFind, RemovesHintPointersTwoTenthsLater) {
    PlayFixture p;
    p.StartLevel(0);
    // Handles turn false once their object is destroyed; raw pointers could not be tested after
    // that.
    std::vector<Ref<Object>> pointers;
    for (int i = 0; i < 2; ++i) {
        Object& o = p.F.E->CreateChild(*p.Scene("CanvasGameplay"), "Pointer");
        o.SetTag("DiffZonePointer");
        pointers.push_back(o.Handle());
    }
    p.G->DiffIcon[0]->SetActive(true);
    // A direct call instead of a tap, so the frames counted below start at the find.
    p.Zone(3, 'a')->GetComponent<ZoneDiff>()->ClickZoneButton();
    p.F.Frames(5);  // 0.167 s
    for (const auto& o : pointers) EXPECT_TRUE(o);
    // Five and seven frames lie on either side of 0.2 s; six would land right on the limit, where
    // rounding could decide the result.
    p.F.Frames(2);  // 0.233 s
    for (const auto& o : pointers) EXPECT_FALSE(o);
}

TEST(ExplosionEffect, GoesATenthOfASecondAfterItsAnimationEnds) {
    PlayFixture p;
    p.StartLevel(0);
    p.TapObject(*p.Zone(1, 'a'));
    Object* explosion = p.Zone(1, 'a')->FindChild("Explosion");
    ASSERT_NE(explosion, nullptr);
    const Ref<Object> handle = explosion->Handle();
    // Ends the animation by hand, so the delay counts from here. Two frames (0.067 s) fall short
    // of the tenth of a second and four (0.133 s) are past it.
    explosion->GetComponent<ExplosionAnimation>()->EndAnim();
    p.F.Frames(2);
    EXPECT_TRUE(handle);
    p.F.Frames(2);
    EXPECT_FALSE(handle);
}

TEST(ExplosionEffect, ItsSoundPlaysOnlyWhileSoundEffectsAreOn) {
    struct Case {
        bool Sounds;
        bool SoundFirst;  // the audio source before the effect's component
    };
    // Both component orders are tried with sounds on and off, because the source plays on awake:
    // the setting must hold whether the source or the effect's component was added first.
    for (const Case c : {Case{true, false}, Case{false, false}, Case{false, true}, Case{true, true}}) {
        PlayFixture p;
        Core::SoundsEnable = c.Sounds;
        Object& effect = p.F.E->CreateRoot("Explosion");
        effect.SetActive(false);  // woken below, all at once, as a template instance is
        auto addSound = [&] {
            auto& sound = effect.AddComponent<AudioSource>();
            sound.Clip = std::make_shared<AudioClip>("Sounds/explosion", "", 0.7);
            sound.PlayOnAwake = true;
        };
        if (c.SoundFirst) addSound();
        effect.AddComponent<ExplosionAnimation>();
        if (!c.SoundFirst) addSound();
        effect.SetActive(true);
        // A failure message shows the two flags run together, Sounds before SoundFirst.
        EXPECT_EQ(effect.GetComponent<AudioSource>()->IsPlaying(), c.Sounds) << c.Sounds << c.SoundFirst;
    }
}

}  // namespace
}  // namespace tandrel
