// How many frames each command runs, and when queued input and new objects take effect.
#include <gtest/gtest.h>

#include "sim/sim_fixtures.h"

namespace tandrel::testing {
namespace {

// Frames counts only what the command itself adds, without the two frames of the setup.
struct FrameCase {
    const char* Command;
    int Frames;
};

TEST(SimFrames, EachCommandRunsItsFrames) {
    // Times become frames at 30 per second, and gestures add one frame for the press and one for
    // the release: the pinch of 0.2 s takes 6 moves and 2 more, so 8. Commands that only queue
    // input or change state take none.
    const FrameCase cases[] = {
        {"run 1", 30},
        {"run 0.5", 15},
        {"run 0.01", 1},  // a part of a frame still takes a whole one
        {"run 0", 0},
        {"frames 7", 7},
        {"tap ButtonA", 2},  // press in one frame, release in the next
        {"tap-at 10 10", 2},
        {"drag Scroll -100 0 0.5", 17},  // down, 15 moves, up
        {"drag Scroll 0 50 0", 3},       // at least one move
        {"pinch 540 960 100 300 0.2", 8},
        {"touch down 3 10 10", 0},
        {"key back", 0},
        {"focus lost", 0},
        {"call Label Text SetText hi", 0},
        {"settings int Progress 3", 0},
        {"ads ready banner no", 0},
        {"screen 800 600", 0},
        {"seed 5", 0},
        {"dump Label", 0},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.Command);
        // A new harness for each case keeps a held touch, a queued key or a new screen size from
        // reaching the next one.
        SimHarness sim(FixtureOptions());
        ASSERT_EQ(sim.Run("launch Widgets\nframes 2"), 0) << sim.Errors();
        ASSERT_EQ(sim.Run(c.Command), 0) << sim.Errors();
        const auto dump = sim.Dump();
        EXPECT_EQ(dump["frame"], 2 + c.Frames);
        // For "run 0.5" this is 17 frames and 17 / 30 = 0.5667 s.
        EXPECT_NEAR(dump["t"].get<double>(), (2 + c.Frames) / 30.0, 1e-6);
    }
}

TEST(SimFrames, LaunchCreatesTheSceneAtOnceAndStartsItInTheFirstFrame) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Probe"), 0) << sim.Errors();
    const auto before = sim.Dump("Probe");
    EXPECT_EQ(before["frame"], 0);
    EXPECT_EQ(before["scene"], "Probe");
    EXPECT_EQ(before["objects"]["Probe"]["active"], true);
    EXPECT_EQ(ProbeOf(sim).Draw, -1);  // not started yet
    ASSERT_EQ(sim.Run("frames 1"), 0);
    EXPECT_GE(ProbeOf(sim).Draw, 0);
}

TEST(SimFrames, QueuedInputReachesOnlyTheNextFrame) {
    SimHarness sim(FixtureOptions());
    // The whole batch is queued without a frame after it, so the probe must still show nothing.
    // The next frame then delivers all of it, with the two focus changes in their order.
    ASSERT_EQ(sim.Run("launch Probe\nframes 1\nkey back\nfocus lost\nfocus gained\ntouch down 3 100 100"), 0)
        << sim.Errors();
    InputProbe& probe = ProbeOf(sim);
    EXPECT_EQ(probe.Backs, 0);
    EXPECT_EQ(probe.FocusChanges, "");
    EXPECT_EQ(probe.MaxTouches, 0);

    ASSERT_EQ(sim.Run("frames 1"), 0);
    EXPECT_EQ(probe.Backs, 1);
    EXPECT_EQ(probe.FocusChanges, "-+");
    EXPECT_EQ(probe.MaxTouches, 1);

    // Finger 3 was not lifted, so it is still down three frames later and finger 4 makes two
    // touches at once.
    ASSERT_EQ(sim.Run("frames 3\ntouch down 4 300 100\nframes 1"), 0);
    EXPECT_EQ(probe.Backs, 1);  // a Back press lasts one frame
    EXPECT_EQ(probe.MaxTouches, 2);
}

TEST(SimFrames, NoFrameRunsAfterTheGameQuits) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Probe\nframes 1\ntap ButtonQuit"), 0) << sim.Errors();
    const auto quit = sim.Dump();
    EXPECT_EQ(quit["quit"], true);
    // Commands after the quit still succeed with status 0, but they must leave the frame number
    // where it was.
    ASSERT_EQ(sim.Run("run 2\nframes 5\ntap ButtonQuit\nmonkey 3 1"), 0) << sim.Errors();
    EXPECT_EQ(sim.Dump()["frame"], quit["frame"]);
}

}  // namespace
}  // namespace tandrel::testing
