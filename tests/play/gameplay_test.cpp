// Gameplay: the level lifecycle (start, scale and placement, difference count, skip of a
// broken level, teardown, leaving), the help nudge and the play-screen colour pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/contrast.h"
#include "engine/resources.h"
#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/effects.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "play/level_template_names.h"
#include "play/play_layout.h"
#include "play/zone_diff.h"
#include "support/play_fixture.h"

namespace tandrel {
namespace {

using testing::PlayFixture;

// These three helpers read a component without a null check, so the object must exist and carry
// that component; a wrong scene path crashes the test instead of failing an expectation.
bool Interactable(const Object* o) { return o->GetComponent<Button>()->Interactable; }
Color ImageColor(const Object* o) { return o->GetComponent<Image>()->Color; }
Color TextColor(const Object* o) { return o->GetComponent<Text>()->Color; }
// The hue of a colour in degrees (0 for greys).
float Hue(Color c) {
    // The largest channel picks a third of the colour circle, and the difference of the other two
    // gives the position in it, in units of 60 degrees. For {0.9, 0.8, 0.3} the spread is 0.6, so
    // (0.8 - 0.3) / 0.6 = 0.833, which is 50 degrees.
    const float hi = std::max({c.R, c.G, c.B});
    const float d = hi - std::min({c.R, c.G, c.B});
    // Equal channels leave no spread to divide by.
    if (d <= 0) return 0;
    // Adding 6 before the fmod keeps reds that lean to blue positive: -0.5 becomes 5.5, or 330
    // degrees, not -30.
    float h = hi == c.R ? std::fmod((c.G - c.B) / d + 6, 6.0f) : hi == c.G ? (c.B - c.R) / d + 2 : (c.R - c.G) / d + 4;
    return h * 60;
}

// Picture numbers count from 0 and the label from 1, so picture 41 reads "42". The repeat mark
// depends on the stored progress, not on the picture: 747 still lacks it, 748 has it, and so does
// anything higher.
TEST(GameplayLevelLabel, ShowsNumberOutOfAllAndMarksReplayMode) {
    struct Case {
        int Picture;
        std::optional<int> Progress;
        const char* Label;
    };
    const Case cases[] = {
        {0, std::nullopt, "1/748"},
        {0, 747, "1/748"},
        {41, 748, "42/748  (REPEAT)"},
        {2, 760, "3/748  (REPEAT)"},
    };
    for (const Case& c : cases) {
        PlayFixture p;
        ASSERT_TRUE(p.Loaded);
        // The progress must be stored before the level starts, and an absent value is a case of
        // its own that must read as no replay.
        if (c.Progress) p.F.Settings.SetInt("Progress", *c.Progress);
        p.StartLevel(c.Picture);
        EXPECT_EQ(p.G->TextLevelNumber->Value, c.Label) << c.Picture;
    }
}

TEST(GameplayStart, ShowsThePlayScreenAndResetsItsButtons) {
    PlayFixture p;
    Core::AdsPenaltyCounter = 2;
    // Everything the start has to reset is first put in the opposite state: the buttons are
    // disabled, help is hidden and the zoom button shows its minus. Without this, a start that
    // reset nothing could pass.
    for (const char* b : {"ButtonExit", "ButtonHelp", "ButtonZoom", "StampCompleted", "ButtonExitWin"}) {
        p.Scene(std::string("CanvasGameplay/") + b)->GetComponent<Button>()->Interactable = false;
    }
    p.Scene("CanvasGameplay/ButtonHelp")->SetActive(false);
    p.Scene("CanvasGameplay/ButtonZoom/ImageMinus")->SetActive(true);
    p.G->StartGameplay();

    EXPECT_EQ(Core::AdsPenaltyCounter, 0);
    EXPECT_TRUE(p.Scene("CanvasGameplay")->ActiveSelf());
    EXPECT_FALSE(p.Scene("CanvasMenu")->ActiveSelf());
    // The checks run without a frame in between, so the screen switch and the button reset must
    // happen inside StartGameplay itself, before the level exists.
    EXPECT_TRUE(p.Scene("CanvasGameplay/ClickBlocker")->ActiveSelf());
    for (const char* b : {"ButtonExit", "ButtonHelp", "ButtonZoom", "StampCompleted", "ButtonExitWin"}) {
        EXPECT_TRUE(Interactable(p.Scene(std::string("CanvasGameplay/") + b))) << b;
    }
    EXPECT_TRUE(Interactable(p.Scene("CanvasGameplay/PanelWin/ButtonNext")));
    EXPECT_TRUE(p.Scene("CanvasGameplay/ButtonHelp")->ActiveSelf());
    EXPECT_TRUE(p.Scene("CanvasGameplay/ButtonZoom/ImagePlus")->ActiveSelf());
    EXPECT_FALSE(p.Scene("CanvasGameplay/ButtonZoom/ImageMinus")->ActiveSelf());
}

TEST(GameplayStart, CreatesTheLevelTwoTenthsOfASecondLater) {
    PlayFixture p;
    // Leftovers of an earlier win. StartGameplay must clear both the flag and the panel at once,
    // without waiting for the level to be created.
    Core::Win = true;
    p.Scene("CanvasGameplay/PanelWin")->SetActive(true);
    Core::CurrentPictureNumber = 0;
    p.G->StartGameplay();
    EXPECT_FALSE(Core::Win);
    EXPECT_FALSE(p.Scene("CanvasGameplay/PanelWin")->ActiveSelf());
    p.F.Frames(5);  // 0.167 s
    EXPECT_EQ(p.Level(), nullptr);
    p.F.Frames(1);  // 0.2 s
    ASSERT_NE(p.Level(), nullptr);
    EXPECT_EQ(p.Level()->Parent(), p.Scene("CanvasGameplay/PictureScenePanel"));
    EXPECT_EQ(p.LevelPictures()->PictureNumber, 0);
}

// A zero screen size means that no layout can be made yet. The start must neither create a level
// nor give up: after a second without a size it still goes on within 0.25 s of getting one.
TEST(GameplayStart, WaitsUntilTheScreenHasBeenMeasured) {
    PlayFixture p;
    Core::ScreenWidth = 0;
    Core::ScreenHeight = 0;
    p.StartLevel(0);
    p.F.Run(1.0);
    EXPECT_EQ(p.Level(), nullptr);
    Core::ScreenWidth = 1080;
    Core::ScreenHeight = 1920;
    p.F.Run(0.25);
    EXPECT_NE(p.Level(), nullptr);
}

TEST(GameplayStart, LaysTheLevelOutForTheScreenAndFollowsItWhenItChanges) {
    struct Case {
        int Width, Height;
    };
    const Case cases[] = {{1080, 1920}, {1536, 2048}, {1000, 1770}, {1080, 2340}, {1920, 1080}};
    // The expected values come from LayOutPlay, fed with the live canvas size and the height of
    // the bottom panel. So this checks that Gameplay hands over the right input and applies the
    // result to the level and both scroll views; the layout's own arithmetic is not tested here.
    auto expectLaidOutFor = [](PlayFixture& p, int w, int h) {
        const std::string name = std::to_string(w) + "x" + std::to_string(h);
        PlayLayoutInput in;
        in.Canvas = p.Scene("CanvasGameplay")->RectSize();
        in.BottomPanelHeight = p.Scene("CanvasGameplay/PanelBottom")->Size.Y;
        const PlayLayout layout = LayOutPlay(in);
        EXPECT_FLOAT_EQ(p.Level()->LocalScale.X, layout.LevelScale) << name;
        EXPECT_FLOAT_EQ(p.Level()->LocalScale.Y, layout.LevelScale) << name;
        // Only X and Y take the level scale, and both take the same one; Z stays at 1.
        EXPECT_FLOAT_EQ(p.Level()->LocalScale.Z, 1);
        EXPECT_EQ(p.InLevel("ScrollViewA")->LocalPosition.X, layout.CentreA.X) << name;
        EXPECT_EQ(p.InLevel("ScrollViewA")->LocalPosition.Y, layout.CentreA.Y) << name;
        EXPECT_EQ(p.InLevel("ScrollViewB")->LocalPosition.X, layout.CentreB.X) << name;
        EXPECT_EQ(p.InLevel("ScrollViewB")->LocalPosition.Y, layout.CentreB.Y) << name;
        // The stored screen size must match as well. After the turn below only the host's size is
        // changed by the test, so these two lines show that the game has picked it up.
        EXPECT_EQ(Core::ScreenWidth, w);
        EXPECT_EQ(Core::ScreenHeight, h);
    };
    for (const Case& c : cases) {
        PlayFixture p;
        // The host and Core start with the same size, so the first layout is that of a plain start
        // and not of a size change.
        p.F.Host.SetScreen(c.Width, c.Height);
        Core::ScreenWidth = c.Width;
        Core::ScreenHeight = c.Height;
        p.StartLevel(0);
        ASSERT_NE(p.Level(), nullptr);
        expectLaidOutFor(p, c.Width, c.Height);
        // The window turns: the level in play is laid out again in the next frame.
        p.F.Host.SetScreen(c.Height, c.Width);
        p.F.Frames(1);
        expectLaidOutFor(p, c.Height, c.Width);
    }
}

// The number of differences comes from the zones the level uses, and the first that many icons are
// shown. Picture 1 has three: icons 0 to 2 start hidden and 3 and 4 shown, and the start must swap
// them.
TEST(GameplayStart, ShowsOneIconPerUsedZoneSlot) {
    struct Case {
        int Picture;
        int Differences;
    };
    for (const Case& c : {Case{0, 5}, Case{1, 3}, Case{2, 1}}) {
        PlayFixture p;
        // Start from the opposite of what the level needs.
        for (int i = 0; i < 5; ++i) p.G->DiffIcon[static_cast<size_t>(i)]->SetActive(i >= c.Differences);
        // A count left by an earlier level; the new level must begin with none found.
        Core::DiffCount = 4;
        p.StartLevel(c.Picture);
        EXPECT_EQ(Core::StartDiffCount, c.Differences);
        EXPECT_EQ(Core::DiffCount, 0);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(p.G->DiffIcon[static_cast<size_t>(i)]->ActiveSelf(), i < c.Differences)
                << c.Picture << " icon " << i;
        }
    }
}

// Each picture is broken in its own way, from an absent file to a template lacking one required
// object. All must end alike: one log line, no level left in the scene, the picture number and the
// progress moved on by one, and one request to the curtain.
TEST(GameplayBrokenLevel, IsSkippedAsWonAndTheNextOneIsAskedFor) {
    struct Case {
        int Picture;
        const char* Why;
    };
    const Case cases[] = {{4, "missing"}, {5, "no Script"}, {6, "not JSON"}, {7, "no Zone3b"}, {8, "no ScrollViewB"}};
    for (const Case& c : cases) {
        PlayFixture p;
        // The progress stands at the broken level itself, so skipping it has to raise the stored
        // value. The next test covers a progress that is already higher.
        p.F.Settings.SetInt("Progress", c.Picture);
        p.StartLevel(c.Picture);
        // The three zeros before the number suit pictures with a single digit, as all of these
        // are.
        const std::string line = "Ошибко загрузки игровой сценки Pictures/Picture_000" + std::to_string(c.Picture);
        EXPECT_EQ(p.CountLog(line), 1) << c.Why;
        EXPECT_EQ(p.Level(), nullptr) << c.Why;
        EXPECT_EQ(Core::CurrentPictureNumber, c.Picture + 1) << c.Why;
        EXPECT_EQ(p.F.Settings.GetInt("Progress", -1), c.Picture + 1) << c.Why;
        // The curtain notes each target it is asked for. As Perform is not set here, the next
        // level does not start, and the state after exactly one skip can be checked.
        EXPECT_EQ(p.Curtain->Targets, std::vector<std::string>{"Gameplay"}) << c.Why;
    }
}

// Progress only moves up. Skipping level 4 would store 5, but 20 is already there and stays, while
// the current picture still goes on to 5.
TEST(GameplayBrokenLevel, LeavesAHigherProgressAlone) {
    PlayFixture p;
    p.F.Settings.SetInt("Progress", 20);
    p.StartLevel(4);
    EXPECT_EQ(p.F.Settings.GetInt("Progress", -1), 20);
    EXPECT_EQ(Core::CurrentPictureNumber, 5);
}

TEST(GameplayBrokenLevel, TheNextLevelStartsThroughTheCurtain) {
    PlayFixture p;
    // With Perform set the curtain carries out the switch it is asked for. Level 8 is broken, so
    // level 9 opens and its label reads "10/748".
    p.Curtain->Perform = true;
    p.StartLevel(8);
    p.F.Run(1.0);
    ASSERT_NE(p.Level(), nullptr);
    EXPECT_EQ(p.LevelPictures()->PictureNumber, 9);
    EXPECT_EQ(p.G->TextLevelNumber->Value, "10/748");
    EXPECT_TRUE(p.Scene("CanvasGameplay")->ActiveSelf());
}

// Five broken levels in a row are the limit. The first four skips each ask for the next level; the
// fifth, on level 8, asks for the menu, so damaged content cannot keep the game skipping without
// end. The picture number has still moved on to 9, past the last broken one.
TEST(GameplayBrokenLevel, ARunOfBrokenLevelsEndsInTheMenu) {
    PlayFixture p;
    p.Curtain->Perform = true;
    p.StartLevel(4);  // 4 to 8 are all broken
    p.F.Run(5.0);
    const std::vector<std::string> expected{"Gameplay", "Gameplay", "Gameplay", "Gameplay", "Menu"};
    EXPECT_EQ(p.Curtain->Targets, expected);
    EXPECT_EQ(Core::CurrentPictureNumber, 9);
    EXPECT_FALSE(p.Scene("CanvasGameplay")->ActiveSelf());
}

// With eight levels the skip leads to 9, which is past the end. The progress keeps that 9, but the
// picture to play next is drawn from 1 to 7, so the first level is left out of the draw.
TEST(GameplayBrokenLevel, PastTheLastLevelGoesOnWithARandomOne) {
    PlayFixture p;
    Core::AllLevelCount = 8;
    p.StartLevel(8);
    EXPECT_EQ(p.F.Settings.GetInt("Progress", -1), 9);
    EXPECT_GE(Core::CurrentPictureNumber, 1);
    EXPECT_LT(Core::CurrentPictureNumber, 8);
    EXPECT_EQ(p.Curtain->Targets, std::vector<std::string>{"Gameplay"});
}

TEST(GameplayExit, TearsTheLevelDown) {
    PlayFixture p;
    p.StartLevel(0);
    // A handle turns false once its object is destroyed, so it can be tested after the teardown,
    // when a plain pointer would dangle. The badge and the stamp are only hidden and reset, so
    // plain pointers serve for them.
    const Ref<Object> level = p.Level()->Handle();
    Object* badge = p.G->Achives[2].Get();
    badge->SetActive(true);
    badge->LocalRotation = 7;
    Object* stamp = p.Scene("CanvasGameplay/StampCompleted");
    stamp->LocalRotation = -12;
    p.Scene("CanvasGameplay/ButtonAchiveRate")->SetActive(true);
    p.Scene("CanvasGameplay/Emoji")->SetActive(true);
    std::vector<Ref<Object>> bubbles;
    for (int i = 0; i < 2; ++i) {
        Object& b = p.F.E->CreateChild(*p.Scene("CanvasGameplay"), "Bubble");
        // The tag marks these as bubbles for the teardown. They are made by hand and not by the
        // generator, and must go all the same.
        b.SetTag("Bubble");
        bubbles.push_back(b.Handle());
    }
    p.Bubbles->StartGenerate();  // the celebration of a win is under way
    p.F.Frames(1);

    p.G->ExitGameplay();
    p.F.Frames(1);
    EXPECT_FALSE(level);
    EXPECT_EQ(p.Level(), nullptr);
    for (const auto& b : bubbles) EXPECT_FALSE(b);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(badge->LocalRotation, 0);
    EXPECT_FALSE(stamp->ActiveSelf());
    EXPECT_EQ(stamp->LocalRotation, 0);
    EXPECT_FALSE(p.Scene("CanvasGameplay/ButtonAchiveRate")->ActiveSelf());
    EXPECT_FALSE(p.Scene("CanvasGameplay/Emoji")->ActiveSelf());
    EXPECT_EQ(p.Scene("CanvasGameplay/TextBubblesCount")->GetComponent<Text>()->Value, "");
    EXPECT_FALSE(p.Bubbles->IsRoutineRunning("BubbleSpawner"));
    EXPECT_FALSE(p.Scene("CanvasGameplay")->ActiveSelf());
    // The help countdown has stopped.
    Core::TroubleCounter = 10;
    p.F.Run(2.0);
    EXPECT_EQ(Core::TroubleCounter, 10);
}

// The explosion and miss-marker prefabs (and the sounds and pictures they hold) stay loaded
// from one level to the next, so the first find of a level plays a sound decoded already;
// the last level's photos are released.
TEST(GameplayNextLevel, KeepsThePrefabsEveryLevelUsesAndReleasesTheLastLevelsPhotos) {
    PlayFixture p;
    p.StartLevel(3);
    ASSERT_NE(p.Zone(1, 'a'), nullptr);
    // Weak pointers watch these resources without keeping them loaded. A shared pointer held by
    // the test would make the prefab checks pass regardless and keep the photo from ever being
    // released.
    const std::weak_ptr<const Template> explosion = p.Zone(1, 'a')->GetComponent<ZoneDiff>()->ExplosiveAnimatorPref;
    const std::weak_ptr<const Template> marker = p.LevelPictures()->MissClickMarkerPref;
    const std::weak_ptr<Picture> photo =
        p.InLevel(std::string(level_template::kPhotoA))->GetComponent<Image>()->Picture;
    ASSERT_FALSE(explosion.expired());
    ASSERT_FALSE(marker.expired());
    ASSERT_FALSE(photo.expired());

    // The first pass goes from level 3 through the menu to level 9. The second starts level 9
    // again on top of the running one, with no exit between, so both ways of changing levels must
    // keep the prefabs.
    for (const bool throughTheMenu : {true, false}) {
        SCOPED_TRACE(throughTheMenu ? "through the menu" : "straight on");
        if (throughTheMenu) {
            p.G->ExitGameplay();
            p.F.Frames(1);
        }
        p.StartLevel(9);
        ASSERT_NE(p.Zone(1, 'a'), nullptr);
        // The same object is required, not just an equal one: a prefab released and loaded again
        // would leave the weak pointer empty and fail the comparison.
        EXPECT_EQ(p.Zone(1, 'a')->GetComponent<ZoneDiff>()->ExplosiveAnimatorPref, explosion.lock());
        EXPECT_EQ(p.LevelPictures()->MissClickMarkerPref, marker.lock());
        // A frame passes before the unload so that the old level is gone and no longer holds its
        // photo.
        p.F.Frames(1);
        p.F.E->Resources().UnloadUnused();
        EXPECT_TRUE(photo.expired()) << "level 3's photo is released once level 9 is in play";
    }
}

// A level opened again (Exit, then Play, which goes on with the same level) takes the template
// and photos it held before: they are not released between the two, so nothing is read again
// (a browser page drops a fetched file with its picture).
TEST(GameplayReplay, ALevelOpenedAgainKeepsItsTemplateAndPhotosLoaded) {
    PlayFixture p;
    p.StartLevel(0);
    // The photos are watched through weak pointers, so only the game can keep them loaded between
    // the exit and the next start. If they were released and read again, lock() would return null
    // below and the comparison would fail.
    const std::weak_ptr<Picture> photoA =
        p.InLevel(std::string(level_template::kPhotoA))->GetComponent<Image>()->Picture;
    const std::weak_ptr<Picture> photoB =
        p.InLevel(std::string(level_template::kPhotoB) + "/" + std::string(level_template::kImageDiffs))
            ->GetComponent<Image>()
            ->Picture;
    ASSERT_FALSE(photoA.expired());
    ASSERT_FALSE(photoB.expired());
    p.G->ExitGameplay();
    p.F.Frames(1);

    p.StartLevel(0);
    ASSERT_NE(p.Level(), nullptr);
    EXPECT_EQ(p.InLevel(std::string(level_template::kPhotoA))->GetComponent<Image>()->Picture, photoA.lock());
    EXPECT_EQ(p.InLevel(std::string(level_template::kPhotoB) + "/" + std::string(level_template::kImageDiffs))
                  ->GetComponent<Image>()
                  ->Picture,
              photoB.lock());
    EXPECT_EQ(p.CountLog("Ошибка при загрузке картинки"), 0);
}

TEST(GameplayExit, WithoutABubbleGeneratorStillTearsDown) {
    PlayFixture p;
    p.StartLevel(0);
    // The generator is destroyed before the exit, and a frame passes so that it has really gone.
    // The teardown must then do the rest of its work without it.
    p.F.E->Destroy(*p.Scene("BubbleGenerator"));
    p.F.Frames(1);
    p.G->ExitGameplay();
    p.F.Frames(1);
    EXPECT_EQ(p.Level(), nullptr);
    EXPECT_FALSE(p.Scene("CanvasGameplay")->ActiveSelf());
}

TEST(GameplayLeave, BackKeyGoesToTheMenuOnlyDuringPlayOrAfterTheWin) {
    struct Case {
        const char* Name;
        bool Win;
        bool CurtainMoving;
        bool MenuShown;
        bool GoesToMenu;
        const char* DisabledButton;  // the button the path disables
    };
    const Case cases[] = {
        {"play", false, false, false, true, "ButtonExit"},
        {"won", true, false, false, true, "ButtonExitWin"},
        {"curtain moving", false, true, false, false, nullptr},
        {"menu shown", false, false, true, false, nullptr},
    };
    for (const Case& c : cases) {
        PlayFixture p;
        p.StartLevel(0);
        // The state is set after StartLevel because starting a level clears the win flag.
        Core::Win = c.Win;
        Core::CurtainInProgress = c.CurtainMoving;
        Core::CurtainAdShow = true;
        // Any number past the first level will do. After a win on the very first level the
        // interstitial is treated differently, and that would blur the "won" row.
        Core::CurrentPictureNumber = 5;
        if (c.MenuShown) p.Scene("CanvasGameplay")->SetActive(false);
        p.F.E->GetInput().QueueBack();
        p.F.Frames(1);
        EXPECT_EQ(p.Curtain->Targets.size(), c.GoesToMenu ? 1u : 0u) << c.Name;
        if (c.GoesToMenu) {
            EXPECT_EQ(p.Curtain->Targets[0], "Menu") << c.Name;
        }
        if (c.DisabledButton != nullptr) {
            EXPECT_FALSE(Interactable(p.Scene(std::string("CanvasGameplay/") + c.DisabledButton))) << c.Name;
        }
        // Leaving during play cancels the interstitial; leaving after a win past level 0 does not.
        EXPECT_EQ(Core::CurtainAdShow, !(c.GoesToMenu && !c.Win)) << c.Name;
    }
}

// The number has already moved on when PlayNext runs: 1 means that the first level was just won,
// and its ad is skipped. 748 is one past the last picture, so a random one from 1 to 746 is taken
// instead.
TEST(GameplayLeave, PlayNextSkipsTheAdAfterTheFirstLevelAndWrapsPastTheLast) {
    struct Case {
        int Number;  // CurrentPictureNumber after the win
        bool AdShowAfter;
        int MinNext, MaxNext;
    };
    const Case cases[] = {{1, false, 1, 1}, {2, true, 2, 2}, {748, true, 1, 746}};
    for (const Case& c : cases) {
        PlayFixture p;
        Core::SoundsEnable = true;
        Core::CurtainAdShow = true;
        Core::CurrentPictureNumber = c.Number;
        p.G->PlayNext();
        EXPECT_EQ(Core::CurtainAdShow, c.AdShowAfter) << c.Number;
        EXPECT_GE(Core::CurrentPictureNumber, c.MinNext);
        EXPECT_LE(Core::CurrentPictureNumber, c.MaxNext);
        EXPECT_EQ(p.Curtain->Targets, std::vector<std::string>{"Gameplay"});
        // Both controls that lead on are disabled at once, while the curtain has only been asked.
        // That keeps a second tap from asking for another level.
        EXPECT_FALSE(Interactable(p.Scene("CanvasGameplay/PanelWin/ButtonNext")));
        EXPECT_FALSE(Interactable(p.Scene("CanvasGameplay/StampCompleted")));
        EXPECT_EQ(p.Scene("GameplayScript")->GetComponent<AudioSource>()->Plays(), 1);
    }
}

TEST(GameplayLeave, WithoutACurtainWritesAnErrorLine) {
    PlayFixture p;
    // With no curtain object in the scene, going to the menu must leave a line in the log and
    // return normally.
    p.F.E->Destroy(*p.Scene("Curtains"));
    p.F.Frames(1);
    p.G->BackToMenu();
    EXPECT_TRUE(p.F.LogHas("no Curtain"));
}

// The nudge needs three things together: a countdown at zero, a rewarded ad ready and no win yet.
// The second and third rows each take one of them away.
TEST(GameplayHelpNudge, PlaysWhenTheCountdownRunsOutWhileHelpIsReady) {
    struct Case {
        const char* Name;
        bool HelpReady;  // a rewarded ad is ready
        bool Win;
        int Plays;
    };
    const Case cases[] = {{"ready", true, false, 1}, {"not ready", false, false, 0}, {"won", true, true, 0}};
    for (const Case& c : cases) {
        PlayFixture p;
        p.F.Ads.SetReady(AdType::Rewarded, c.HelpReady);
        p.StartLevel(0);
        p.F.Run(3.1);  // past the colour pass and the next look at the ads
        Core::Win = c.Win;
        Core::TroubleCounter = 0;
        auto* nudge = p.Scene("CanvasGameplay/ButtonHelp/Nudge")->GetComponent<Animation>();
        // The nudge may have played before, so only the plays of the next second are counted.
        const int before = nudge->Plays();
        p.F.Run(1.0);
        EXPECT_EQ(nudge->Plays() - before, c.Plays) << c.Name;
        // The countdown starts afresh whether or not the nudge played. Up to one second may have
        // been counted off again by now, hence the one less.
        EXPECT_GE(Core::TroubleCounter, Core::TroubleCounterSart - 1) << c.Name;
    }
}

// The play-screen colour pass, 0.1 s after the level's creation.
TEST(GameplayColours, PaintThePlayScreenWithTheLevelColours) {
    PlayFixture p;
    // A mark left on from an earlier level, which the last check of this test expects to find
    // cleared.
    p.G->DiffIcon[1]->FindChild("Mark")->SetActive(true);
    Core::CurrentPictureNumber = 0;
    p.G->StartGameplay();
    p.F.Frames(6);  // the level is created
    ASSERT_NE(p.Level(), nullptr);
    p.F.Frames(2);  // 0.067 s later: not yet
    // The panel is still white 0.067 s after the creation, which shows that the pass waits; two
    // more frames bring it to 0.133 s, past its 0.1 s.
    EXPECT_EQ(ImageColor(p.Scene("CanvasGameplay/PanelBackground")), (Color{1, 1, 1, 1}));
    p.F.Frames(2);  // 0.133 s later
    const Color bkg{0.1f, 0.1f, 0.2f, 1};
    const Color ico{0.9f, 0.8f, 0.3f, 1};
    // Every later check is measured against these two colours, so the test stops here if the level
    // did not supply them.
    ASSERT_EQ(Core::BKG_color, bkg);
    ASSERT_EQ(Core::ICO_color, ico);

    // What each element takes: the level's colours as they are, the win panel's dim of the
    // background, or, for a label whose icon colour would not read on its button, the icon
    // colour's hue at a lightness that does.
    enum Paint { Bkg, Ico, Dim, Clear, IcoLabelOnIco, IcoGlyphOnIco };
    struct Element {
        const char* Path;
        bool IsText;
        Paint Takes;
    };
    // Despite its name the table holds texts too; IsText tells which component to read the colour
    // from. An element newly painted by the pass needs a row here, or its colour goes unchecked.
    const Element images[] = {
        {"DiffIcon0", false, Ico},
        {"DiffIcon4", false, Ico},
        {"DiffIcon1/Mark", false, Ico},
        {"PanelBackground", false, Bkg},
        {"PanelBottom", false, Bkg},
        {"PanelPictures", false, Bkg},
        {"ButtonExit", false, Ico},
        {"ButtonExit/Image", false, IcoGlyphOnIco},
        {"ButtonExitWin", false, Ico},
        {"ButtonExitWin/Image", false, IcoGlyphOnIco},
        {"ButtonZoom", false, Ico},
        {"ButtonZoom/ImagePlus", false, IcoGlyphOnIco},
        {"ButtonZoom/ImageMinus", false, IcoGlyphOnIco},
        {"ButtonHelp", false, Ico},
        {"ButtonHelp/Image", false, IcoGlyphOnIco},  // a rewarded ad is ready
        {"PanelWin", false, Dim},
        {"PanelGameWin", false, Clear},
        {"TextCongratulations", true, Ico},
        {"PanelWin/ButtonNext", false, Ico},
        {"PanelWin/ButtonNext/Label", true, IcoLabelOnIco},
        {"PanelGameWin/ButtonRate", false, Ico},
        {"PanelGameWin/ButtonRate/Text", true, IcoLabelOnIco},
        {"ButtonAchiveRate", false, Bkg},
        {"ButtonAchiveRate/Text", true, Ico},
        {"PanelGameWin/ButtonNotRate", false, Ico},
        {"PanelGameWin/ButtonNotRate/Text", true, IcoLabelOnIco},
        {"PanelGameWin/ButtonOkRate", false, Ico},
        {"PanelGameWin/ButtonOkRate/Text", true, IcoLabelOnIco},
        {"TextLevelNumber", true, Ico},
        {"StampCompleted", false, Ico},
        {"TextBubblesCount", true, Ico},
    };
    for (const Element& e : images) {
        const Object* o = p.Scene(std::string("CanvasGameplay/") + e.Path);
        ASSERT_NE(o, nullptr) << e.Path;
        const Color got = e.IsText ? TextColor(o) : ImageColor(o);
        switch (e.Takes) {
            case Bkg:
                EXPECT_EQ(got, bkg) << e.Path;
                break;
            case Ico:
                EXPECT_EQ(got, ico) << e.Path;
                break;
            case Dim:
                EXPECT_EQ(got, bkg.WithAlpha(0.85f)) << e.Path;
                break;
            case Clear:
                EXPECT_EQ(got, bkg.WithAlpha(0)) << e.Path;
                break;
            case IcoGlyphOnIco:
                // A glyph needs 3:1 to be made out on its button.
                EXPECT_NEAR(Hue(got), Hue(ico), 2.0f) << e.Path;
                EXPECT_GE(ContrastRatio(got, ico), 3.0f) << e.Path;
                // The contrast must hold against the icon colour and against a darker shade of it,
                // here {0.774, 0.688, 0.258}, so the glyph shows on both.
                EXPECT_GE(ContrastRatio(got, {ico.R * 0.86f, ico.G * 0.86f, ico.B * 0.86f, 1}), 3.0f) << e.Path;
                break;
            case IcoLabelOnIco:
                // Yellow on yellow: the label goes dark, still yellow, and reads on the whole face.
                EXPECT_NEAR(Hue(got), Hue(ico), 2.0f) << e.Path;
                // The icon colour's channels add up to 2.0, so the label's must add up to less.
                EXPECT_LT(got.R + got.G + got.B, ico.R + ico.G + ico.B) << e.Path;
                EXPECT_GE(ContrastRatio(got, ico), 4.5f) << e.Path;
                // For a dark label the darker shade is the harder one, since the two are closer in
                // brightness.
                EXPECT_GE(ContrastRatio(got, {ico.R * 0.86f, ico.G * 0.86f, ico.B * 0.86f, 1}), 4.5f) << e.Path;
                break;
        }
    }
    EXPECT_EQ(p.Scene("CanvasGameplay/StampCompleted")->GetComponent<Outline>()->EffectColor, bkg);
    // The found counter starts the level with every mark cleared.
    for (const auto& icon : p.G->DiffIcon) EXPECT_FALSE(icon->FindChild("Mark")->ActiveSelf());
}

TEST(GameplayColours, WithoutAdsTheHelpButtonLooksReadyAndLosesItsAdBadge) {
    for (const bool noAds : {true, false}) {
        PlayFixture p;
        Core::NoAds = noAds;
        // No rewarded ad is ready in either pass, so NoAds alone makes the difference. The run of
        // 3.1 s gives the periodic look at the ads time to notice.
        p.F.Ads.SetReady(AdType::Rewarded, false);
        p.F.Run(3.1);  // the next look at the ads
        p.StartLevel(0);
        p.F.Run(0.2);
        const Object* badge = p.Scene("CanvasGameplay/ButtonHelp/ImageAds");
        // The glyph is ButtonHelp's "Image": without ads help is free, and it stands out at 3:1
        // on its button, in the icon colour's hue; with them, and no rewarded ad ready, it is
        // faint, yet there.
        const Color glyph = p.G->ButtonHelpImage->Color;
        // A ratio of 1 would mean a glyph the same colour as its button. The faint state must
        // therefore stay above 1.1 to be seen, and below 2 to differ clearly from the ready
        // state's 3 or more.
        const float contrast = ContrastRatio(glyph, Core::ICO_color);
        EXPECT_NEAR(Hue(glyph), Hue(Core::ICO_color), 2.0f) << noAds;
        if (noAds) {
            EXPECT_GE(contrast, 3.0f);
        } else {
            EXPECT_LT(contrast, 2.0f);
            EXPECT_GT(contrast, 1.1f);
        }
        // The badge is hidden by switching off its Image component, so that is what is checked,
        // not whether the object is active.
        EXPECT_EQ(badge->GetComponent<Image>()->Enabled(), !noAds) << noAds;
    }
}

}  // namespace
}  // namespace tandrel
