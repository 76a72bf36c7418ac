// Timed routines on the virtual clock (30 frames per second): when waits resume, end-of-frame
// waits, stopping by name and by deactivation, nesting, and the error lines of bad requests.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "recorder.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

using testing::AddRecorder;
using testing::Journal;
using testing::Recorder;
using Lines = std::vector<std::string>;

// Name goes through the lambda of the suite below and becomes the end of the test's name, so it
// must be unique and hold nothing but letters, digits and underscores.
struct WaitCase {
    const char* Name;
    int StartAfterFrames;  // the routine starts between this frame and the next
    double Seconds;
    int ResumesAfter;  // frames after the start
};

class SecondsWait : public ::testing::TestWithParam<WaitCase> {};

// A wait resumes in the first frame whose clock has reached it, and not one frame earlier,
// also after a long run of accumulated frame times.
TEST_P(SecondsWait, ResumesOnTheFrameTheClockReachesTheWaitsEnd) {
    const WaitCase& c = GetParam();
    testing::EngineFixture f;
    Journal journal;
    Recorder& r = AddRecorder(f.E->CreateRoot("o"), "r");
    r.WaitSeconds = c.Seconds;
    // These frames move the clock on before the start, so the expected resume frame is the sum of
    // both counts: starting after frame 5 and waiting 60 frames gives "r:waited@65".
    f.Frames(c.StartAfterFrames);
    ASSERT_TRUE(r.StartRoutine("Wait"));
    const std::string resumed = "r:waited@" + std::to_string(c.StartAfterFrames + c.ResumesAfter);
    // With ResumesAfter 1 this runs no frames, and the check below then shows that StartRoutine
    // did not itself run past the wait.
    f.Frames(c.ResumesAfter - 1);
    EXPECT_TRUE(journal.With("waited").empty()) << "one frame early";
    f.Frames(1);
    EXPECT_EQ(journal.With("waited"), Lines{resumed});
    EXPECT_FALSE(r.IsRoutineRunning("Wait"));
}

// At 30 frames per second 0.1 s is exactly three frames, while 0.1001 s lies just past the third
// and so needs a fourth. A wait of zero still gives way until the next frame. The start after
// 10000 frames has the same length as the first case, so rounding errors in the summed clock would
// show up as a resume one frame early or late.
INSTANTIATE_TEST_SUITE_P(Clock, SecondsWait,
                         ::testing::Values(WaitCase{"TenthOfASecond", 1, 0.1, 3}, WaitCase{"OneFrame", 1, 1.0 / 30, 1},
                                           WaitCase{"Zero", 1, 0, 1}, WaitCase{"JustOverThreeFrames", 1, 0.1001, 4},
                                           WaitCase{"AfterTenThousandFrames", 10000, 0.1, 3},
                                           WaitCase{"TwoSeconds", 5, 2.0, 60}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(Routines, EndOfFrameWaitsRunAfterTheFramesUpdatesAndChainIntoTheNextFrame) {
    testing::EngineFixture f;
    Journal journal;
    Recorder& r = AddRecorder(f.E->CreateRoot("o"), "r");
    r.NoteUpdates = true;
    f.Frames(1);
    // Frame 1 has already noted an update; clearing it leaves the journal with what follows the
    // start.
    journal.Clear();
    ASSERT_TRUE(r.StartRoutine("Late"));
    f.Frames(2);
    // One end-of-frame wait awaited from an end-of-frame resumption waits for the next frame's.
    EXPECT_EQ(journal.Lines(), (Lines{"r:update@2", "r:late1@2", "r:update@3", "r:late2@3"}));
}

TEST(Routines, NextFrameResumesOncePerFrame) {
    testing::EngineFixture f;
    Journal journal;
    Recorder& r = AddRecorder(f.E->CreateRoot("o"), "r");
    // One frame runs first so that the clock stands at frame 1, which is the frame the routine's
    // immediate first step is logged under.
    f.Frames(1);
    journal.Clear();
    ASSERT_TRUE(r.StartRoutine("Tick"));  // the first step runs at once
    f.Frames(3);
    EXPECT_EQ(journal.Lines(), (Lines{"r:tick@1", "r:tick@2", "r:tick@3", "r:tick@4"}));
}

TEST(Routines, StoppingByNameStopsThatRoutineOnly) {
    testing::EngineFixture f;
    Journal journal;
    Recorder& r = AddRecorder(f.E->CreateRoot("o"), "r");
    Recorder& other = AddRecorder(f.E->CreateRoot("p"), "other");
    f.Frames(1);
    ASSERT_TRUE(r.StartRoutine("Tick"));
    // Wait is started after frame 1 and is due in frame 4, so it is still pending when Tick is
    // stopped after frame 2. Its line among the expected ones shows that the stop left it alone.
    ASSERT_TRUE(r.StartRoutine("Wait"));
    ASSERT_TRUE(other.StartRoutine("Tick"));
    f.Frames(1);
    r.StopRoutine("Tick");
    EXPECT_FALSE(r.IsRoutineRunning("Tick"));
    EXPECT_TRUE(r.IsRoutineRunning("Wait"));
    EXPECT_TRUE(other.IsRoutineRunning("Tick"));
    journal.Clear();
    f.Frames(3);
    // Within frame 4 the resumed wait comes before the other recorder's tick, the same order in
    // which the two routines were started.
    EXPECT_EQ(journal.Lines(), (Lines{"other:tick@3", "r:waited@4", "other:tick@4", "other:tick@5"}));
}

TEST(Routines, DeactivatingAnAncestorStopsThemForGood) {
    testing::EngineFixture f;
    Journal journal;
    Object& parent = f.E->CreateRoot("parent");
    Recorder& r = AddRecorder(f.E->CreateChild(parent, "child"), "r");
    f.Frames(1);
    ASSERT_TRUE(r.StartRoutine("Tick"));
    // The recorder sits on the child, so the stop has to reach down the tree from the object that
    // was switched off.
    parent.SetActive(false);
    EXPECT_FALSE(r.IsRoutineRunning("Tick"));
    // Switching the parent back on must not revive the routine. The journal is cleared because the
    // first tick was already written at the start.
    parent.SetActive(true);
    journal.Clear();
    f.Frames(2);
    EXPECT_TRUE(journal.With("tick").empty());
}

TEST(Routines, CannotStartOnAnInactiveObjectAndSayWhy) {
    testing::EngineFixture f;
    Journal journal;
    Object& o = f.E->CreateRoot("Hidden");
    Recorder& r = AddRecorder(o, "r");
    o.SetActive(false);
    EXPECT_FALSE(r.StartRoutine("Tick"));
    EXPECT_TRUE(f.LogHas("routine Tick cannot start: /Hidden is inactive"));
    // A refused start is not kept for later: once the object is active again, two frames pass
    // without a tick.
    o.SetActive(true);
    f.Frames(2);
    EXPECT_TRUE(journal.With("tick").empty());
}

TEST(Routines, AnUnknownNameIsAnErrorLineNotACrash) {
    testing::EngineFixture f;
    Recorder& r = AddRecorder(f.E->CreateRoot("o"), "r");
    EXPECT_FALSE(r.StartRoutine("Nope"));
    EXPECT_TRUE(f.LogHas("Recorder has no routine named Nope"));
    // Stopping an unknown name has to be harmless, and asking about it answers false.
    r.StopRoutine("Nope");
    EXPECT_FALSE(r.IsRoutineRunning("Nope"));
}

TEST(Routines, ARoutineThatDeactivatesItsObjectRunsOnToItsNextWaitAndEndsThere) {
    testing::EngineFixture f;
    Journal journal;
    Object& o = f.E->CreateRoot("o");
    Recorder& r = AddRecorder(o, "r");
    f.Frames(1);
    ASSERT_TRUE(r.StartRoutine("HideSelf"));
    f.Frames(1);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_FALSE(r.IsRoutineRunning("HideSelf"));
    // The object is switched on again so that a routine merely paused would go on and write
    // "never" within the next three frames.
    o.SetActive(true);
    f.Frames(3);
    EXPECT_EQ(journal.With("hid"), Lines{"r:hid@2"});
    EXPECT_TRUE(journal.With("never").empty());
}

TEST(Routines, ANestedRoutineRunsInsideItsCallerAndReturnsToIt) {
    testing::EngineFixture f;
    Journal journal;
    Recorder& r = AddRecorder(f.E->CreateRoot("o"), "r");
    f.Frames(1);
    journal.Clear();
    ASSERT_TRUE(r.StartRoutine("Outer"));
    f.Frames(6);
    // The nested routine's first step belongs to the caller's own start, hence two lines in frame
    // 1. Its wait is over in frame 4 and it ends in frame 5, where the caller goes on in that same
    // frame instead of losing one.
    EXPECT_EQ(journal.Lines(), (Lines{"r:outer@1", "r:inner@1", "r:inner-waited@4", "r:inner-end@5", "r:outer-back@5",
                                      "r:outer-end@6"}));
    EXPECT_EQ(r.InnerFramesGone, 1);
    EXPECT_FALSE(r.IsRoutineRunning("Outer"));
}

TEST(Routines, ANestedRoutineThatEndsWithoutWaitingReturnsAtOnceEveryTime) {
    testing::EngineFixture f;
    Journal journal;
    Recorder& r = AddRecorder(f.E->CreateRoot("o"), "r");
    f.Frames(1);
    journal.Clear();
    // All the nested calls finish inside the starting step, so the total is logged in frame 1. The
    // count is high enough that a return which went deeper into the call stack each time would be
    // likely to overflow it.
    ASSERT_TRUE(r.StartRoutine("ManyQuick"));
    f.Frames(2);
    EXPECT_EQ(journal.Lines(), (Lines{"r:quick-done 100000@1", "r:quick-end@2"}));
    EXPECT_FALSE(r.IsRoutineRunning("ManyQuick"));
}

TEST(Routines, StoppingTheCallerEndsTheNestedRoutineAndFreesItsFrame) {
    testing::EngineFixture f;
    Journal journal;
    Recorder& r = AddRecorder(f.E->CreateRoot("o"), "r");
    f.Frames(1);
    ASSERT_TRUE(r.StartRoutine("Outer"));
    // Stopping after frame 2 catches the nested routine in the middle of its wait, which would end
    // in frame 4. The six frames that follow go well past that point.
    f.Frames(1);
    r.StopRoutine("Outer");
    f.Frames(6);
    EXPECT_TRUE(journal.With("inner-waited").empty());
    EXPECT_EQ(r.InnerFramesGone, 1);
}

TEST(Routines, DestroyingTheObjectEndsItsRoutines) {
    testing::EngineFixture f;
    Journal journal;
    Object& o = f.E->CreateRoot("o");
    Recorder& r = AddRecorder(o, "r");
    f.Frames(1);
    ASSERT_TRUE(r.StartRoutine("Outer"));
    f.E->Destroy(o);
    // The component goes with its object, so from here on the test reads the journal and no longer
    // touches r.
    f.Frames(6);
    EXPECT_TRUE(journal.With("inner-waited").empty());
}

TEST(Routines, AFailingRoutineIsAnErrorLine) {
    testing::EngineFixture f;
    Recorder& r = AddRecorder(f.E->CreateRoot("o"), "r");
    f.Frames(1);
    // The start itself reports success although the routine fails; the failure is seen in the log
    // and in the routine no longer running.
    ASSERT_TRUE(r.StartRoutine("Throws"));
    f.Frames(1);
    EXPECT_TRUE(f.LogHas("routine Throws failed: boom"));
    EXPECT_FALSE(r.IsRoutineRunning("Throws"));
}

}  // namespace
}  // namespace tandrel
