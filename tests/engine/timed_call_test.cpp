// Delayed and repeating calls by name: their first delay and period on the virtual clock,
// cancelling, surviving deactivation, ending with their component.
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

// Members are initialised in the order they are declared: O needs the engine in F, and R needs O,
// so keep this order. Clearing the journal after the first frame drops the lifecycle lines, which
// lets the tests compare whole journals.
struct OneObject {
    testing::EngineFixture F;
    Journal J;
    Object& O = F.E->CreateRoot("o");
    Recorder& R = AddRecorder(O, "r");
    OneObject() {
        F.Frames(1);  // the calls below are made at t = 1/30
        J.Clear();
    }
};

TEST(TimedCalls, ADelayedCallRunsOnceWhenItsDelayHasPassed) {
    OneObject s;
    // Due at 1/30 + 0.1 = 0.133 s, which is frame 4. Two more frames only reach frame 3 at 0.1 s,
    // and the five after that would reveal a second run.
    s.R.Invoke("Ping", 0.1);
    EXPECT_TRUE(s.R.IsInvoking("Ping"));
    s.F.Frames(2);
    EXPECT_TRUE(s.J.Lines().empty());
    s.F.Frames(5);
    EXPECT_EQ(s.J.Lines(), Lines{"r:ping@4"});
    EXPECT_FALSE(s.R.IsInvoking("Ping"));
}

TEST(TimedCalls, ARepeatingCallKeepsItsFirstDelayAndItsPeriod) {
    OneObject s;
    // Due times are 0.133, 0.333 and 0.533 s, which are frames 4, 10 and 16. The run ends at frame
    // 17, before the fourth call.
    s.R.InvokeRepeating("Ping", 0.1, 0.2);
    s.F.Frames(16);
    EXPECT_EQ(s.J.Lines(), (Lines{"r:ping@4", "r:ping@10", "r:ping@16"}));
    EXPECT_TRUE(s.R.IsInvoking("Ping"));
}

TEST(TimedCalls, CancellingByNameLeavesTheOtherCalls) {
    OneObject s;
    s.R.InvokeRepeating("Ping", 0, 0.1);
    // Hide deactivates the object, so ActiveSelf tells whether this call ran. It is due at 0.533
    // s, well within the 21 frames that follow.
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
    s.R.CancelInvoke();
    s.F.Frames(20);
    EXPECT_TRUE(s.J.With("ping").empty());
    EXPECT_TRUE(s.O.ActiveSelf());
}

TEST(TimedCalls, TheySurviveDeactivation) {
    OneObject s;
    s.R.InvokeRepeating("Ping", 0.1, 0.1);
    // Deactivating adds its own journal lines, hence the second Clear. The calls stay due at 0.133
    // and 0.233 s, which are frames 4 and 7.
    s.O.SetActive(false);
    s.J.Clear();
    s.F.Frames(6);
    EXPECT_EQ(s.J.Lines(), (Lines{"r:ping@4", "r:ping@7"}));
}

TEST(TimedCalls, TheyEndWithTheirComponent) {
    OneObject s;
    s.R.InvokeRepeating("Ping", 0, 0.1);
    s.F.Frames(1);
    // The ten frames that follow last longer than three periods, so a call that outlived its
    // component would log again.
    s.F.E->Destroy(s.O);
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
    // Both calls fall due between frame 2 (0.067 s) and frame 3 (0.1 s), at 0.083 s and 0.073 s.
    // The later one is scheduled first, so running them in scheduling order would fail here.
    other.Invoke("Ping", 0.05);
    s.R.Invoke("Ping", 0.04);
    s.F.Frames(2);
    EXPECT_EQ(s.J.With("ping"), (Lines{"r:ping@3", "other:ping@3"}));
}

}  // namespace
}  // namespace tandrel
