/*
 * Drives the curtain through whole close-and-open transitions, one simulated frame at a time, and
 * checks when each stage happens and where the two halves, the logo pieces, the music and the
 * buttons stand at it. Most tests build a menu world, let the curtain open, call CloseCurtains
 * with a target and then step frames while reading positions and the shared state in Core. The
 * closed point, called C here, is recognised through Core::MusicPlayProgress: a test sets it to -1
 * and takes the first frame in which it is no longer negative. That reset has to come before the
 * closing movement ends, or C is missed or reported too early. Times are engine seconds at 30
 * frames per second unless a test changes the frame length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "support/menu_world.h"

namespace tandrel::testing {
namespace {

// Runs a transition frame by frame and notes when its milestones happen.
struct Timeline {
    std::optional<double> Closed;        // C: the closing movement has ended (music position saved)
    std::optional<double> OpeningStart;  // the halves begin to move apart again
    std::optional<double> Opened;        // CurtainInProgress cleared
};

// Steps for the whole of `seconds`, even after the curtain has opened, so that late calls are
// still recorded for the caller. Each milestone is looked for only once the one before it is set,
// and is stamped with the time after the frame that showed it. Core::MusicPlayProgress must be
// negative on entry, otherwise Closed is set in the first frame.
Timeline Follow(MenuWorld& w, double seconds) {
    Timeline t;
    Curtain& c = w.TheCurtain();
    const double until = w.E().Time() + seconds;
    while (w.E().Time() < until) {
        // Read before the frame, so that the comparison below sees the movement of this one frame.
        const float before = c.cL->WorldPosition().X;
        w.F->Frames(1);
        const double now = w.E().Time();
        if (!t.Closed && Core::MusicPlayProgress >= 0) t.Closed = now;
        // The left half lies further left when open than when closed, so a falling X means
        // opening. The margin of one pixel keeps rounding noise from counting as movement.
        if (t.Closed && !t.OpeningStart && c.cL->WorldPosition().X < before - 1) t.OpeningStart = now;
        // The flag is already true during the closing, so its clearing counts only after the
        // halves have begun to part.
        if (t.OpeningStart && !t.Opened && !Core::CurtainInProgress) t.Opened = now;
    }
    return t;
}

// Runs one full transition per row and measures everything from C. For "Gameplay" the opening
// follows the start by 0.5 s (0.4 + 0.5 = 0.9); for "Menu" there is no start to wait for and it
// comes at 0.7. A due interstitial adds 2.1 s to either, unless the no-ads flag is set.
TEST(CurtainTimeline, SwitchesAtTheClosedPointAndOpensAfterTheRightWait) {
    struct Case {
        const char* Target;
        bool AdDue;
        bool NoAds;
        std::vector<std::pair<std::string, double>> Calls;  // Gameplay calls, seconds after C
        double OpeningAfterC;
        int Interstitials;
    };
    const Case cases[] = {
        {"Gameplay", false, false, {{"ExitGameplay", 0.2}, {"StartGameplay", 0.4}}, 0.9, 0},
        {"Menu", false, false, {{"ExitGameplay", 0.2}}, 0.7, 0},
        {"Elsewhere", false, false, {}, 0.7, 0},
        // An interstitial due: requested 0.3 s after OpenCurtains, the opening 2 s after that.
        {"Menu", true, false, {{"ExitGameplay", 0.2}}, 2.8, 1},
        {"Gameplay", true, false, {{"ExitGameplay", 0.2}, {"StartGameplay", 0.4}}, 3.0, 1},
        {"Menu", true, true, {{"ExitGameplay", 0.2}}, 0.7, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.Target) + (k.AdDue ? " ad due" : "") + (k.NoAds ? " no ads" : ""));
        MenuWorld w;
        w.F->Settings.SetInt(keys::Progress, 4);
        if (k.NoAds) w.F->Settings.SetInt(keys::NoAdsFlag, 1);
        w.LaunchMenuOpen();
        // Launching may already have made calls; only those of this transition are compared.
        w.Gameplay().Calls.clear();
        // Counted as a difference for the same reason: requests made during the launch must not
        // weigh on the row.
        const int interstitialsBefore = w.AdCalls("interstitial");
        Core::CurtainAdShow = k.AdDue;
        Core::MusicPlayProgress = -1;
        Core::TroubleCounter = 3;
        // Values other than zero, so that the zeros expected at the end prove a reset by the
        // transition.
        Core::AchivesTimer = 17;
        Core::AchivesTimerSumm = 40;

        w.TheCurtain().CloseCurtains(k.Target);
        // Checked before any frame has run: the flag has to be up as soon as CloseCurtains
        // returns.
        EXPECT_TRUE(Core::CurtainInProgress);
        // Five seconds cover the longest row: 0.3 s of closing, 3.0 s until the opening and 0.3 s
        // of movement make 3.6 s.
        const Timeline t = Follow(w, 5);
        // An assertion rather than an expectation, because the lines below dereference all three
        // values.
        ASSERT_TRUE(t.Closed && t.OpeningStart && t.Opened);

        std::vector<std::pair<std::string, double>> calls;
        for (const auto& call : w.Gameplay().Calls) calls.emplace_back(call.Method, call.Time - *t.Closed);
        // Equal lengths are required before the loop indexes both lists with one counter.
        ASSERT_EQ(calls.size(), k.Calls.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].first, k.Calls[i].first);
            EXPECT_NEAR(calls[i].second, k.Calls[i].second, 1e-4);
        }
        EXPECT_NEAR(*t.OpeningStart - *t.Closed, k.OpeningAfterC, 1e-4);
        EXPECT_EQ(w.AdCalls("interstitial") - interstitialsBefore, k.Interstitials);
        if (k.Interstitials > 0) {
            // The request comes 2 s before the opening: 0.8 s after C for "Menu" (2.8 - 2) and 1.0
            // s for "Gameplay" (3.0 - 2). It must also be the last ad call recorded.
            EXPECT_NEAR(w.F->Ads.Calls().back().Time - *t.Closed, k.OpeningAfterC - 2, 1e-4);
        }
        // Steps 1 and 2 in the first frame of the movement, then one per frame to the tenth, and
        // the end step one frame after it.
        EXPECT_NEAR(*t.Opened - *t.OpeningStart, 9.0 / 30, 1e-4);
        EXPECT_NEAR(w.TheCurtain().cL->WorldPosition().X, w.TheCurtain().OpenXL, 0.05);
        EXPECT_NEAR(w.TheCurtain().cR->WorldPosition().X, w.TheCurtain().OpenXR, 0.05);
        EXPECT_EQ(Core::TroubleCounter, Core::TroubleCounterSart);
        EXPECT_EQ(Core::AchivesTimer, 0);
        EXPECT_EQ(Core::AchivesTimerSumm, 0);
        EXPECT_FALSE(w.F->Host.QuitRequested());
    }
}

// Holds back the files of level 3, closes towards "Gameplay" and releases them at a chosen time.
// The loop steps frames itself instead of using Follow, since the release has to happen in the
// middle of the transition.
TEST(CurtainTimeline, StaysClosedUntilTheLevelsFilesAreIn) {
    // Seconds after the close at which the level's files arrive (as a browser page fetches
    // them): before the closed point, when the start is due is unchanged; long after it, the
    // level starts in the first frame they are in, and the opening follows at its usual wait.
    const std::vector<std::string> files = {"Pictures/Picture_0003", "Photos/p_0003a", "Photos/p_0003b"};
    for (const double arrival : {0.1, 2.0}) {
        SCOPED_TRACE(arrival);
        MenuWorld w;
        w.F->Settings.SetInt(keys::Progress, 4);
        w.LaunchMenuOpen();
        ScriptedContent content;
        content.Held = {files.begin(), files.end()};
        w.E().GetPlatform().Content = &content;
        // Set before the close, because the files asked for are named after this picture number: 3
        // gives Picture_0003, p_0003a and p_0003b.
        Core::CurrentPictureNumber = 3;
        Core::MusicPlayProgress = -1;
        w.Gameplay().Calls.clear();
        const double start = w.E().Time();
        w.TheCurtain().CloseCurtains("Gameplay");
        // Compares the order as well as the names, and before the first frame, so the requests
        // must be made within the call itself.
        EXPECT_EQ(content.Asked, files) << "asked for as the close starts";

        std::optional<double> closed;
        std::optional<double> arrived;
        std::optional<double> opening;
        // The time limit turns a curtain that stays shut into a failed assertion below instead of
        // an endless loop.
        while (w.E().Time() < start + 5 && !opening) {
            // Released before the frame is run, so that this very frame can already find the
            // files.
            if (!arrived && w.E().Time() >= start + arrival) {
                content.Held.clear();
                arrived = w.E().Time();
            }
            const float before = w.TheCurtain().cL->WorldPosition().X;
            w.F->Frames(1);
            if (!closed && Core::MusicPlayProgress >= 0) closed = w.E().Time();
            if (closed && w.TheCurtain().cL->WorldPosition().X < before - 1) opening = w.E().Time();
        }
        ASSERT_TRUE(closed && arrived && opening);
        std::optional<double> started;
        for (const auto& call : w.Gameplay().Calls) {
            if (call.Method == "StartGameplay") started = call.Time;
        }
        ASSERT_TRUE(started);
        // The start waits for the later of the two. With C at about 0.3 s it is due at 0.7 s when
        // the files come at 0.1 s, and at 2.0 s when they come then.
        const double due = std::max(*closed + 0.4, *arrived);
        EXPECT_GE(*started, due - 1e-4);
        // One frame of slack, as the start can only happen on a frame boundary.
        EXPECT_LE(*started, due + 1.0 / 30 + 1e-4);
        // The same 0.5 s between start and opening as in the table of the previous test (0.9 -
        // 0.4), however late the start was.
        EXPECT_NEAR(*opening - *started, 0.5, 1e-4);
    }
}

TEST(CurtainTimeline, ClosingTakesTenStepsToTheClosedX) {
    MenuWorld w;
    w.LaunchMenuOpen();
    Curtain& c = w.TheCurtain();
    c.CloseCurtains("Elsewhere");
    std::vector<int> phases;
    for (int i = 0; i < 11; ++i) {
        // Read before the frame, so the first entry shows the step made inside CloseCurtains. The
        // eleventh reading is there to show that the count stops at ten.
        phases.push_back(c.Phase);
        w.F->Frames(1);
    }
    // One step at the call, then one at the end of every frame.
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
    EXPECT_NEAR(c.cL->WorldPosition().X, c.CloseXL, 0.05);
    EXPECT_NEAR(c.cR->WorldPosition().X, c.CloseXR, 0.05);
}

TEST(CurtainTimeline, OnSlowFramesTheMovementsTakeNoLongerAndEndExactlyWhereTheyWould) {
    // At 30 frames per second the closing ends 9 frames after the call; a slower machine makes
    // fewer, bigger steps and ends at its first frame from then on, at the same places.
    constexpr double kNominal = 9.0 / 30;
    for (const double frame : {1.0 / 30, 0.05, 0.1, 0.25}) {
        SCOPED_TRACE(frame);
        MenuWorld w;
        w.LaunchMenuOpen();
        Curtain& c = w.TheCurtain();
        const float openL = c.cL->WorldPosition().X;
        // Changed only after the launch, so that the curtain is opened at the usual rate and just
        // the measured transition is slow.
        w.F->Host.SetFrameSeconds(frame);
        const double call = w.E().Time();
        c.CloseCurtains("Elsewhere");
        int frames = 0;
        // The closing is over when Phase reaches Discretizator; the frame limit ends the loop if
        // it never does.
        while (c.Phase < c.Discretizator && frames < 100) {
            w.F->Frames(1);
            ++frames;
        }
        const double closed = w.E().Time() - call;
        // Less than one frame late is allowed. Frames of 0.25 s end the closing at 0.5 s, the
        // first boundary from 0.3 s on, which is under 0.3 + 0.25; one more frame would fail.
        EXPECT_LT(closed, kNominal + frame - 1e-9);
        EXPECT_GT(closed, kNominal - 1e-9);
        if (frame == 1.0 / 30) {
            EXPECT_EQ(frames, 9);
        }
        EXPECT_NEAR(c.cL->WorldPosition().X, c.CloseXL, 0.05);
        EXPECT_NEAR(c.cR->WorldPosition().X, c.CloseXR, 0.05);

        // And it opens again within the same time of its first step, back to the open X.
        float before = c.cL->WorldPosition().X;
        // Shared by both loops below: up to 200 frames to see the opening begin, and about 400 in
        // all until it has ended.
        int guard = 0;
        // Goes on until a single frame moves the left half more than a pixel to the left; `before`
        // follows along, so slow drift does not add up to a false start.
        while (c.cL->WorldPosition().X >= before - 1 && guard++ < 200) {
            before = c.cL->WorldPosition().X;
            w.F->Frames(1);
        }
        const double opening = w.E().Time();
        while (Core::CurtainInProgress && guard++ < 400) w.F->Frames(1);
        EXPECT_NEAR(c.cL->WorldPosition().X, openL, 0.05);
        // The end step comes one frame after the last movement step.
        EXPECT_LE(w.E().Time() - opening, kNominal + frame + 1e-9);
    }
}

TEST(CurtainTimeline, ASecondCloseDuringATransitionNeverCarriesTheHalvesPastTheClosedPoint) {
    // Seconds after the first close at which a second one comes: while closing, when closed,
    // while opening.
    for (double second : {0.1, 0.5, 1.1}) {
        // The first close reaches C at about 0.3 s, opens from 1.0 s and is done by 1.3 s, which
        // puts 0.1, 0.5 and 1.1 s into the three stages.
        SCOPED_TRACE(second);
        MenuWorld w;
        // Launched without waiting for the opening, so that the logo pieces can be read while the
        // curtain is still closed and they are assembled.
        w.LaunchMenu();
        w.F->Frames(1);
        Curtain& c = w.TheCurtain();
        std::vector<float> assembled;
        for (const auto& piece : c.OmComponent) assembled.push_back(piece->WorldPosition().X);
        w.F->Run(1.2);
        c.CloseCurtains("Elsewhere");
        w.F->Run(second);
        // The first close may have passed C by now; resetting the mark makes the loop below wait
        // for a C reached after the second call.
        Core::MusicPlayProgress = -1;
        c.CloseCurtains("Menu");
        float furthest = c.cL->WorldPosition().X;
        while (Core::MusicPlayProgress < 0) {
            w.F->Frames(1);
            // Closing carries the left half to the right, so its largest X shows any overshoot,
            // even one corrected before the closed point.
            furthest = std::max(furthest, c.cL->WorldPosition().X);
        }
        EXPECT_NEAR(c.cL->WorldPosition().X, c.CloseXL, 0.05);
        EXPECT_NEAR(c.cR->WorldPosition().X, c.CloseXR, 0.05);
        EXPECT_LE(furthest, c.CloseXL + 0.05f);
        for (size_t i = 0; i < assembled.size(); ++i) {
            EXPECT_NEAR(c.OmComponent[i]->WorldPosition().X, assembled[i], 0.05) << i;
        }
        w.F->Run(1.5);
        EXPECT_NEAR(c.cL->WorldPosition().X, c.OpenXL, 0.05);
        EXPECT_FALSE(Core::CurtainInProgress);
        EXPECT_TRUE(w.Get<Button>("CanvasMenu/ButtonPlay")->Interactable);
    }
}

// The travel is half the width in whole pixels plus 35 % of the width. 1080 gives 540 + 378 = 918;
// 1081 gives 540 + 378.35, the half being rounded down.
TEST(CurtainGeometry, TravelIsHalfTheScreenPlusOpenWidthPercent) {
    const std::pair<int, float> cases[] = {{1080, 918.0f}, {1081, 540.0f + 1081.0f * 0.35f}, {720, 360.0f + 252.0f}};
    for (const auto& [width, travel] : cases) {
        SCOPED_TRACE(width);
        MenuWorld w(ScreenOf(width, 1920));
        w.LaunchMenuOpen();
        const Curtain& c = w.TheCurtain();
        EXPECT_EQ(Core::ScreenWidth, width);
        EXPECT_EQ(Core::ScreenHeight, 1920);
        EXPECT_NEAR(c.CloseXL - c.OpenXL, travel, 0.01);
        EXPECT_NEAR(c.OpenXR - c.CloseXR, travel, 0.01);
        EXPECT_NEAR(c.cL->WorldPosition().X, c.OpenXL, 0.05);
    }
}

TEST(CurtainGeometry, AnUnreportedScreenIsTaken1080By1920After2sAndTheCurtainStillOpens) {
    MenuWorld w(ScreenOf(0, 0));
    w.LaunchMenu();
    w.F->Run(2.0);
    EXPECT_EQ(Core::ScreenWidth, 0);
    w.F->Run(0.2);
    EXPECT_EQ(Core::ScreenWidth, 1080);
    EXPECT_EQ(Core::ScreenHeight, 1920);
    w.F->Run(1.0);
    const Curtain& c = w.TheCurtain();
    EXPECT_FALSE(Core::CurtainInProgress);
    EXPECT_NEAR(c.CloseXL - c.OpenXL, 918, 0.01);
    EXPECT_NEAR(c.cL->WorldPosition().X, c.OpenXL, 0.05);
}

TEST(CurtainLogo, PiecesAreBackAtTheirAssembledXWheneverTheCurtainIsClosed) {
    MenuWorld w;
    w.LaunchMenu();
    w.F->Frames(1);
    Curtain& c = w.TheCurtain();
    std::vector<float> assembled;
    for (const auto& piece : c.OmComponent) assembled.push_back(piece->WorldPosition().X);
    // The loops below index nine pieces directly.
    ASSERT_EQ(assembled.size(), 9u);
    w.F->Run(1.2);
    // The travel for a screen 1080 wide, as in the geometry test.
    const float travel = 918;
    // Every cycle is compared with the positions read at the launch, not with those of the cycle
    // before, so a small error per transition would add up and show.
    for (int cycle = 0; cycle < 6; ++cycle) {
        SCOPED_TRACE(cycle);
        // Open: every piece is the travel away from where it was assembled.
        for (size_t i = 0; i < 9; ++i)
            EXPECT_NEAR(std::fabs(c.OmComponent[i]->WorldPosition().X - assembled[i]), travel, 0.05);
        Core::MusicPlayProgress = -1;
        c.CloseCurtains("Elsewhere");
        while (Core::MusicPlayProgress < 0) w.F->Frames(1);
        for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(c.OmComponent[i]->WorldPosition().X, assembled[i], 0.05);
        // The opening ends about 1.0 s after C (0.7 s of waiting and 0.3 s of movement), so the
        // next pass starts with an open curtain.
        w.F->Run(1.2);
    }
}

TEST(CurtainLogo, PiecesTakeNewBrightColoursAfterEveryOpening) {
    MenuWorld w;
    w.LaunchMenuOpen();
    Curtain& c = w.TheCurtain();
    auto colours = [&] {
        std::vector<Color> out;
        for (const auto& piece : c.OmComponentImg) out.push_back(piece->GetComponent<Image>()->Color);
        return out;
    };
    const std::vector<Color> before = colours();
    c.CloseCurtains("Elsewhere");
    w.F->Run(1.5);
    const std::vector<Color> after = colours();
    // Compares the whole lists: a single piece may keep its colour as long as another changes.
    EXPECT_NE(before, after);
    for (const Color& k : after) {
        for (float v : {k.R, k.G, k.B}) {
            EXPECT_GE(v, 0.5f);
            EXPECT_LE(v, 1.0f);
        }
        EXPECT_EQ(k.A, 1.0f);
    }
}

// A missing "Music" key counts as on and is written back as 1; a stored 0 stays 0 and nothing
// plays. The volume goes through the same fade in all three cases, from 0.2 to about 0.018 and
// back.
TEST(CurtainMusic, FadesToAnEleventhWhenClosedAndBackWhenOpen) {
    struct Case {
        std::optional<int> Stored;  // the "Music" key before the first opening
        bool Plays;
        int StoredAfter;
    };
    const Case cases[] = {{std::nullopt, true, 1}, {1, true, 1}, {0, false, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Stored ? *k.Stored : -1);
        MenuWorld w;
        w.F->Settings.SetInt(keys::Progress, 0);
        w.F->Settings.SetInt(keys::Sound, 1);
        // Stored before the launch, because the first opening is what reads the key.
        if (k.Stored) w.F->Settings.SetInt(keys::Music, *k.Stored);
        w.LaunchMenuOpen();
        auto* music = w.Get<AudioSource>("Music");
        EXPECT_EQ(music->IsPlaying(), k.Plays);
        // The default of -1 tells a key that was not written from a stored 0.
        EXPECT_EQ(w.F->Settings.GetInt(keys::Music, -1), k.StoredAfter);
        EXPECT_NEAR(music->Volume, 0.2f, 1e-4);

        Core::MusicPlayProgress = -1;
        w.TheCurtain().CloseCurtains("Elsewhere");
        while (Core::MusicPlayProgress < 0) w.F->Frames(1);
        EXPECT_NEAR(music->Volume, 0.2f / 11, 1e-4);
        EXPECT_EQ(music->IsPlaying(), k.Plays);
        w.F->Run(1.2);
        EXPECT_NEAR(music->Volume, 0.2f, 1e-4);
        EXPECT_EQ(music->IsPlaying(), k.Plays);
    }
}

TEST(CurtainMusic, ResumesWhereItWasWhenTheCurtainClosed) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 0);
    w.F->Settings.SetInt(keys::Music, 1);
    w.LaunchMenuOpen();
    auto* music = w.Get<AudioSource>("Music");
    music->SetTime(40);
    Core::MusicPlayProgress = -1;
    w.TheCurtain().CloseCurtains("Elsewhere");
    while (Core::MusicPlayProgress < 0) w.F->Frames(1);
    // The position at C. It is past 40 because the music went on playing during the closing
    // movement.
    const float saved = Core::MusicPlayProgress;
    EXPECT_GT(saved, 40.0f);
    // The music played on, faint, while the curtain was closed; the opening (0.7 s after C)
    // takes it back to where it was at C.
    w.F->Run(0.8);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_GE(music->GetTime(), saved);
    // The opening 0.7 s after C sets the position back, so at 0.8 s only about 0.1 s has been
    // played since. Without the step back it would be about 0.8 s past the saved position and fail
    // here.
    EXPECT_LT(music->GetTime(), saved + 0.2f);
}

TEST(CurtainBlocking, ButtonsReachedTilesAndTheUpdaterPauseWhileTheCurtainMoves) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 3);
    w.LaunchMenuOpen();
    Curtain& c = w.TheCurtain();
    auto* panel = w.Get<PanelLevels>("CanvasMenu/PanelLevelsManager/LevelsMngPanel");
    auto tileButton = [&](int i) {
        return w.Tile(i)->FindPath("PanelFrame/ImageP")->GetComponent<Button>()->Interactable;
    };
    // One list in a fixed order: the six buttons of ButtonForBan, the tiles 0 to 4, and whether
    // the panel's updater is running.
    auto state = [&] {
        std::vector<bool> s;
        for (const auto& b : c.ButtonForBan) s.push_back(b->Interactable);
        for (int i = 0; i <= 4; ++i) s.push_back(tileButton(i));
        s.push_back(panel->IsRoutineRunning("PanelLevelsUpdater"));
        return s;
    };
    // With a progress of 3 the tiles 0 to 3 are reached and tile 4 is not, hence the single false
    // before the last entry. It must still be false after the transition, so unblocking may not
    // simply enable every tile.
    const std::vector<bool> usable{true, true, true, true, true, true, true, true, true, true, false, true};
    const std::vector<bool> blocked{false, false, false, false, false, false, false, false, false, false, false, false};
    ASSERT_EQ(c.ButtonForBan.size(), 6u);
    EXPECT_EQ(state(), usable);
    EXPECT_FALSE(Core::CurtainInProgress);

    // Towards no switch: ComeBack would unlock the reached tiles at the closed point, and the
    // opener blocks them again.
    c.CloseCurtains("Elsewhere");
    // The values only label the trace; the time passes in the Run at the end of each pass. The
    // last check, at 0.9 s, comes shortly before the opening at about 1.0 s.
    for (double at : {0.0, 0.3, 0.6, 0.9}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(state(), blocked);
        EXPECT_TRUE(Core::CurtainInProgress);
        w.F->Run(0.3);
    }
    w.F->Run(0.5);
    EXPECT_EQ(state(), usable);
    EXPECT_FALSE(Core::CurtainInProgress);
}

// Clears one of the curtain's two script references and closes. "Gameplay" reports the missing
// script twice, once for the exit and once for the start, while "Menu" needs it only for the exit.
// In all cases the curtain has to open again.
TEST(CurtainSwitch, AMissingScriptIsNamedInAnErrorLineAndTheRestOfTheSwitchGoesOn) {
    struct Case {
        const char* Target;
        bool WithGameplay;
        bool WithMenu;
        int GameplayErrors;  // "Curtain: GameplayScript carries no Gameplay"
        int MenuErrors;      // "Curtain: MenuScript carries no Menu"
        std::vector<std::string> Calls;
        bool MenuCameBack;
    };
    const Case cases[] = {
        {"Menu", false, true, 1, 0, {}, true},
        {"Menu", true, false, 0, 1, {"ExitGameplay"}, false},
        {"Gameplay", false, true, 2, 0, {}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.Target) + (k.WithGameplay ? "" : " without Gameplay") +
                     (k.WithMenu ? "" : " without Menu"));
        MenuWorld w;
        w.LaunchMenuOpen();
        w.Gameplay().Calls.clear();
        Curtain& c = w.TheCurtain();
        if (!k.WithGameplay) c.GameplayScript = {};
        if (!k.WithMenu) c.MenuScript = {};
        w.Obj("CanvasMenu")->SetActive(false);  // the play screen is up

        c.CloseCurtains(k.Target);
        w.F->Run(2.0);  // past the opening

        EXPECT_EQ(w.LogCount("Curtain: GameplayScript carries no Gameplay"), k.GameplayErrors);
        EXPECT_EQ(w.LogCount("Curtain: MenuScript carries no Menu"), k.MenuErrors);
        std::vector<std::string> calls;
        for (const auto& call : w.Gameplay().Calls) calls.push_back(call.Method);
        EXPECT_EQ(calls, k.Calls);
        // The canvas was switched off above, so it is active here only if the switch to "Menu"
        // reached the menu script.
        EXPECT_EQ(w.Obj("CanvasMenu")->ActiveSelf(), k.MenuCameBack);
        EXPECT_FALSE(Core::CurtainInProgress);  // the curtain opened all the same
    }
}

// The press on the quit button turns the event system off at once, but the quit itself waits until
// 0.2 s after C, the same moment at which other targets call ExitGameplay.
TEST(CurtainQuit, QuitStopsInputAndQuitsAtTheClosedPoint) {
    MenuWorld w;
    w.LaunchMenuOpen();
    Object* events = w.Obj("EventSystem");
    w.Tap(*w.Obj("CanvasMenu/ButtonQuit"));
    EXPECT_FALSE(events->ActiveSelf());
    EXPECT_TRUE(Core::CurtainInProgress);
    Core::MusicPlayProgress = -1;
    while (Core::MusicPlayProgress < 0) w.F->Frames(1);
    // Stops one frame short of 0.2 s, so that the two checks pin the quit to a single frame.
    w.F->Run(0.2 - 1.0 / 30);
    EXPECT_FALSE(w.F->Host.QuitRequested());
    w.F->Frames(1);
    EXPECT_TRUE(w.F->Host.QuitRequested());
    // No press reaches a button any more.
    w.Tap(*w.Obj("CanvasMenu/ButtonPlay"));
    EXPECT_EQ(w.Get<Button>("CanvasMenu/ButtonPlay")->Clicks(), 0);
}

}  // namespace
}  // namespace tandrel::testing
