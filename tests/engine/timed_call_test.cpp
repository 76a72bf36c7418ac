// Delayed and repeating calls by name: their first delay and period on the virtual clock,
// cancelling, surviving deactivation, ending with their component.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/engine.h"
#include "recorder.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

using testing::AddRecorder;
using testing::Journal;
using testing::Recorder;
using Lines = std::vector<std::string>;

// One object with one recorder, set up so that a test's calls are made between frames 1 and 2.
// Frame n runs at n/30 s, so a delay of 0.1 falls due at 1/30 + 3/30, in frame 4. The members are
// initialised in declaration order: engine, journal, object, recorder.
struct OneObject {
    testing::EngineFixture F;
    Journal J;
    Object& O = F.E->CreateRoot("o");
    Recorder& R = AddRecorder(O, "r");
    OneObject() {
        F.Frames(1);  // the calls below are made at t = 1/30
        // Drops the lines of the recorder's own start-up, so that tests can compare the whole
        // journal.
        J.Clear();
    }
};

TEST(TimedCalls, ADelayedCallRunsOnceWhenItsDelayHasPassed) {
    OneObject s;
    s.R.Invoke("Ping", 0.1);
    EXPECT_TRUE(s.R.IsInvoking("Ping"));
    s.F.Frames(2);
    EXPECT_TRUE(s.J.Lines().empty());
    // Frames 4 to 8: the call runs in the first of them, and the other four show that it does not
    // repeat.
    s.F.Frames(5);
    EXPECT_EQ(s.J.Lines(), Lines{"r:ping@4"});
    EXPECT_FALSE(s.R.IsInvoking("Ping"));
}

TEST(TimedCalls, ARepeatingCallKeepsItsFirstDelayAndItsPeriod) {
    OneObject s;
    // The first delay is 3 frames and the period 6, which gives frames 4, 10 and 16. The run ends
    // at frame 17, before the next one at 22.
    s.R.InvokeRepeating("Ping", 0.1, 0.2);
    s.F.Frames(16);
    EXPECT_EQ(s.J.Lines(), (Lines{"r:ping@4", "r:ping@10", "r:ping@16"}));
    EXPECT_TRUE(s.R.IsInvoking("Ping"));
}

TEST(TimedCalls, CancellingByNameLeavesTheOtherCalls) {
    OneObject s;
    s.R.InvokeRepeating("Ping", 0, 0.1);
    // Hide falls due 15 frames after frame 1, in frame 16, well inside the 21 frames run here. It
    // switches the object off, which is how the test sees that it ran.
    s.R.Invoke("Hide", 0.5);
    s.F.Frames(1);
    s.R.CancelInvoke("Ping");
    EXPECT_FALSE(s.R.IsInvoking("Ping"));
    EXPECT_TRUE(s.R.IsInvoking("Hide"));
    s.F.Frames(20);
    EXPECT_EQ(s.J.With("ping"), Lines{"r:ping@2"});
    EXPECT_FALSE(s.O.ActiveSelf()) << "the other call still ran";
}

TEST(TimedCalls, CancellingAllEndsEveryCallOfTheComponent) {
    OneObject s;
    s.R.InvokeRepeating("Ping", 0, 0.1);
    s.R.Invoke("Hide", 0.2);
    // Cancelled before any frame has run, so even the call with no delay must not happen.
    s.R.CancelInvoke();
    s.F.Frames(20);
    EXPECT_TRUE(s.J.With("ping").empty());
    EXPECT_TRUE(s.O.ActiveSelf());
}

TEST(TimedCalls, TheySurviveDeactivation) {
    OneObject s;
    s.R.InvokeRepeating("Ping", 0.1, 0.1);
    s.O.SetActive(false);
    // Removes whatever the deactivation itself wrote, leaving only the pings to compare.
    s.J.Clear();
    s.F.Frames(6);
    EXPECT_EQ(s.J.Lines(), (Lines{"r:ping@4", "r:ping@7"}));
}

TEST(TimedCalls, TheyEndWithTheirComponent) {
    OneObject s;
    s.R.InvokeRepeating("Ping", 0, 0.1);
    s.F.Frames(1);
    s.F.E->Destroy(s.O);
    // Ten more frames leave room for about three periods of 0.1 s, yet the ping from before the
    // destruction stays the only one.
    s.F.Frames(10);
    EXPECT_EQ(s.J.With("ping"), Lines{"r:ping@2"});
}

TEST(TimedCalls, AnUnknownMethodIsAnErrorLineAndNothingIsScheduled) {
    OneObject s;
    s.R.Invoke("Nope", 0);
    EXPECT_TRUE(s.F.LogHas("Recorder has no method named Nope"));
    EXPECT_FALSE(s.R.IsInvoking("Nope"));
    EXPECT_FALSE(s.R.Call("Nope"));
}

TEST(TimedCalls, DueCallsRunInTheOrderOfTheirDueTimes) {
    OneObject s;
    Recorder& other = AddRecorder(s.F.E->CreateRoot("p"), "other");
    // Scheduled first but due later: 0.083 s against 0.073 s for the other. Frame 2 is at 0.067 s
    // and frame 3 at 0.1 s, so both run in frame 3, and only their due times can put them in the
    // expected order.
    other.Invoke("Ping", 0.05);
    s.R.Invoke("Ping", 0.04);
    s.F.Frames(2);
    EXPECT_EQ(s.J.With("ping"), (Lines{"r:ping@3", "other:ping@3"}));
}

// Adds a wait, a repeating call and a delayed destruction, each due before those already there, so
// the earliest time moves forward with each. The loop then plays a host that watches the due time
// frame by frame.
TEST(NextDue, IsTheEarliestWaitCallOrDestructionAndNothingRunsBeforeIt) {
    OneObject s;
    Engine& e = *s.F.E;
    EXPECT_FALSE(e.NextDue().has_value()) << "nothing scheduled: only input can wake the game";
    const double t = e.Time();
    s.R.WaitSeconds = 0.5;
    s.R.StartRoutine("Wait");
    EXPECT_NEAR(*e.NextDue(), t + 0.5, 1e-9);
    s.R.InvokeRepeating("Ping", 0.2, 1.0);
    EXPECT_NEAR(*e.NextDue(), t + 0.2, 1e-9);
    Object& other = e.CreateRoot("other");
    s.F.Frames(1);
    e.Destroy(other, 0.1);
    EXPECT_NEAR(*e.NextDue(), e.Time() + 0.1, 1e-9);

    // A host that sleeps until the due time misses nothing: no timed work runs in a frame
    // before it, and the frame that reaches it runs what was due.
    auto work = [&] { return s.J.With("ping").size() + s.J.With("waited").size() + (e.Find("other") ? 0 : 1); };
    std::vector<double> dues;
    // Runs frames 3 to 47. Work falls due in frames 5, 7, 16 and 37, and after the last of these
    // the ping of frame 67 is the due time still standing, which makes five different values.
    for (int frame = 0; frame < 45; ++frame) {
        const std::optional<double> due = e.NextDue();
        ASSERT_TRUE(due.has_value());
        if (dues.empty() || dues.back() != *due) dues.push_back(*due);
        const size_t before = work();
        s.F.Frames(1);
        // The margin absorbs rounding in the summed frame times, so a frame that lands on the due
        // time counts as having reached it.
        if (e.Time() + 1e-6 < *due) {
            EXPECT_EQ(work(), before) << "at " << e.Time();
        } else {
            EXPECT_GT(work(), before) << "at " << e.Time();
        }
    }
    // The destruction, the first ping, the end of the wait, then the repeating call alone.
    ASSERT_EQ(dues.size(), 5u) << ::testing::PrintToString(dues);
    EXPECT_NEAR(dues[0], t + 1.0 / 30 + 0.1, 1e-9);
    EXPECT_NEAR(dues[1], t + 0.2, 1e-9);
    EXPECT_NEAR(dues[2], t + 0.5, 1e-9);
    EXPECT_NEAR(dues[3], t + 1.2, 1e-9);
    EXPECT_NEAR(dues[4], t + 2.2, 1e-9);
}

TEST(NextDue, IsNowWhileARoutineWaitsForAFrame) {
    OneObject s;
    s.R.StartRoutine("Tick");
    s.F.Frames(3);
    // A routine that goes on every frame leaves no time to sleep, so the due time is the current
    // time exactly; once it is stopped, nothing is scheduled.
    EXPECT_EQ(*s.F.E->NextDue(), s.F.E->Time());
    s.R.StopRoutine("Tick");
    EXPECT_FALSE(s.F.E->NextDue().has_value());
}

}  // namespace
}  // namespace tandrel
