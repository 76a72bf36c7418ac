// Taps, drags and pinches reach the game through the input routing.
#include <gtest/gtest.h>

#include "sim/sim_fixtures.h"

namespace tandrel::testing {
namespace {

struct TapCase {
    const char* Command;
    const char* Label;  // the label after the tap
};

TEST(SimInput, TapsClickWhatLiesUnderTheirPoint) {
    const TapCase cases[] = {
        {"tap ButtonA", "A"},
        {"tap /Canvas/ButtonA", "A"},
        {"tap-at 240 1460", "A"},     // ButtonA's centre
        {"tap-at 141 1411", "A"},     // just inside its corner
        {"tap-at 139 1460", "idle"},  // just outside
        {"tap ButtonOff", "idle"},    // not interactable
        {"tap Item", "panel item"},   // the active one of two
        {"tap Canvas/Panel/Item", "panel item"},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.Command);
        SimHarness sim(FixtureOptions());
        ASSERT_EQ(sim.Run(std::string("launch Widgets\nframes 1\n") + c.Command), 0) << sim.Errors();
        EXPECT_EQ(sim.Dump("Label")["objects"]["Label"]["text"], c.Label);
    }
}

TEST(SimInput, ATapPlaysASoundThroughAButtonBinding) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Widgets\nframes 1\ntap ButtonBeep"), 0) << sim.Errors();
    const auto audio = sim.Dump("Beeper")["objects"]["Beeper"]["audio"];
    EXPECT_EQ(audio["plays"], 1);
    EXPECT_EQ(audio["playing"], true);
    ASSERT_EQ(sim.Run("run 1"), 0);  // the clip is 0.05 s long
    EXPECT_EQ(sim.Dump("Beeper")["objects"]["Beeper"]["audio"]["playing"], false);
}

TEST(SimInput, ADragScrollsAndDoesNotClick) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Widgets\nframes 1"), 0) << sim.Errors();
    const auto start = sim.Dump("Scroll")["objects"]["Scroll"]["scroll"]["normalized"];
    EXPECT_NEAR(start[0].get<double>(), 0.5, 1e-5);
    EXPECT_NEAR(start[1].get<double>(), 0.5, 1e-5);

    // The content moves with the finger: 100 px to the left shows more of its right side.
    ASSERT_EQ(sim.Run("drag Scroll -100 0 0.3"), 0) << sim.Errors();
    const auto moved = sim.Dump("Scroll")["objects"]["Scroll"]["scroll"]["normalized"];
    EXPECT_NEAR(moved[0].get<double>(), 400.0 / 600.0, 1e-4);
    EXPECT_NEAR(moved[1].get<double>(), 0.5, 1e-5);

    // A drag that starts on a button is no click.
    ASSERT_EQ(sim.Run("drag ButtonA 0 -60 0.2"), 0) << sim.Errors();
    EXPECT_EQ(sim.Dump("Label")["objects"]["Label"]["text"], "idle");
}

TEST(SimInput, APinchMovesTwoFingersFromOneSpreadToTheOther) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Probe\nframes 1\npinch 540 960 100 300 0.5"), 0) << sim.Errors();
    const InputProbe& probe = ProbeOf(sim);
    EXPECT_EQ(probe.MaxTouches, 2);
    EXPECT_NEAR(probe.FirstSpread, 100, 1e-3);
    EXPECT_NEAR(probe.LastSpread, 300, 1e-3);
    // Both fingers are up again: the next frame has no touch.
    ASSERT_EQ(sim.Run("frames 1"), 0);
    EXPECT_EQ(sim.Runner().Game()->GetInput().TouchCount(), 0);
}

}  // namespace
}  // namespace tandrel::testing
