// `call` reaches a component's methods by name with their argument kinds; `solve` taps zones.
#include <gtest/gtest.h>

#include "sim/sim_fixtures.h"

namespace tandrel::testing {
namespace {

TEST(SimCall, ArgumentsAreParsedToTheMethodsKind) {
    struct Case {
        const char* Line;
        // The entry the probe records: the method's name and, after a colon, the argument as the
        // method received it. A float shows six decimals, so 0.5 reads 0.500000.
        const char* Call;
    };
    const Case cases[] = {
        {"call Probe InputProbe Say hello  world", "Say:hello  world"},  // the rest of the line
        {"call Probe InputProbe SetCount -3", "SetCount:-3"},
        {"call Probe InputProbe SetScale 0.5", "SetScale:0.500000"},
        {"call Probe InputProbe SetFlag true", "SetFlag:true"},
        {"call Probe InputProbe SetFlag 0", "SetFlag:false"},
        {"call Probe InputProbe Ping", "Ping"},
        {"call #InputProbe InputProbe Ping", "Ping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        SimHarness sim(FixtureOptions());
        ASSERT_EQ(sim.Run(std::string("launch Probe\n") + c.Line), 0) << sim.Errors();
        // The whole list is compared, so a second call or a call to another method fails as well.
        EXPECT_EQ(ProbeOf(sim).Calls, std::vector<std::string>{c.Call});
    }
}

TEST(SimCall, AnArgumentOfTheWrongKindStopsTheRunWithoutACall) {
    // None of these is rounded or replaced by a default: 1.5 does not become a count of 1. The
    // launch line before it succeeds, so the probe exists and its empty call list means something.
    for (const char* line : {"call Probe InputProbe SetCount 1.5", "call Probe InputProbe SetFlag maybe",
                             "call Probe InputProbe SetScale big"}) {
        SCOPED_TRACE(line);
        SimHarness sim(FixtureOptions());
        EXPECT_EQ(sim.Run(std::string("launch Probe\n") + line), SimRunner::kExitBadLine);
        EXPECT_NE(sim.Errors().find("ARG must be"), std::string::npos) << sim.Errors();
        EXPECT_TRUE(ProbeOf(sim).Calls.empty());
    }
}

// Reads the fixture's record of tapped zones, a comma-separated list in tapping order. It takes a
// dump to do so, which also becomes the last entry in the harness's Dumps.
std::string Journal(SimHarness& sim) { return sim.Dump("Journal")["objects"]["Journal"]["text"]; }

TEST(SimSolve, TapsUnfoundZonesLowestNumberFirst) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Zones\nframes 1\nsolve"), 0) << sim.Errors();
    // Zone2a is not interactable, Zone4a is inactive, Zone6a and Zone4b are no zone slots.
    EXPECT_EQ(Journal(sim), "Zone1a,Zone3a");
    // The dump read here is the one Journal has just taken. One frame was run by the script and
    // each of the two taps takes two more, so the game is at frame 5.
    EXPECT_EQ(sim.Dumps().back()["frame"], 1 + 2 * 2);
}

TEST(SimSolve, SolveNTapsAtMostNAndNothingLeftIsAnError) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Zones\nframes 1\nsolve 1"), 0) << sim.Errors();
    EXPECT_EQ(Journal(sim), "Zone1a");
    // The second Run goes on with the same game. Only Zone3a is left, so asking for five taps one
    // zone and still succeeds; the error comes when not a single zone remains.
    ASSERT_EQ(sim.Run("solve 5"), 0) << sim.Errors();
    EXPECT_EQ(Journal(sim), "Zone1a,Zone3a");
    EXPECT_EQ(sim.Run("solve"), SimRunner::kExitBadLine);
    EXPECT_NE(sim.Errors().find("no unfound zone"), std::string::npos);
}

}  // namespace
}  // namespace tandrel::testing
