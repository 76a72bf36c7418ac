#include "hosts/desktop/frame_scheduler.h"

#include <gtest/gtest.h>

namespace tandrel {
namespace {

// The schedule on a clock moved by hand, at 30 frames per second.
TEST(FrameScheduler, KeepsFramesOnTheGridOfTheTargetRate) {
    FrameScheduler pacer;
    const double period = 1.0 / 30;
    double now = 5.0;
    EXPECT_EQ(pacer.WaitFor(now, 30), 0) << "the first frame starts at once";
    EXPECT_NEAR(pacer.Begin(now, 30), period, 1e-12) << "and advances the game by one frame";
    // A frame that took 10 ms waits out the rest of its period.
    now += 0.010;
    EXPECT_NEAR(pacer.WaitFor(now, 30), period - 0.010, 1e-9);
    now += pacer.WaitFor(now, 30);
    EXPECT_NEAR(pacer.Begin(now, 30), period, 1e-9);
    // One just late by 5 ms starts at once and the next is due on the old grid, not later.
    now += period + 0.005;
    EXPECT_EQ(pacer.WaitFor(now, 30), 0);
    EXPECT_NEAR(pacer.Begin(now, 30), period + 0.005, 1e-9);
    EXPECT_NEAR(pacer.WaitFor(now, 30), period - 0.005, 1e-9);
}

TEST(FrameScheduler, ALongStallRestartsTheGridAndAdvancesAtMostAThirdOfASecond) {
    FrameScheduler pacer;
    double now = 0;
    pacer.Begin(now, 30);
    now += 2.0;  // a level load
    EXPECT_NEAR(pacer.Begin(now, 30), FrameScheduler::kMaxStep, 1e-12);
    // No burst of catch-up frames: the next one waits a whole period.
    EXPECT_NEAR(pacer.WaitFor(now, 30), 1.0 / 30, 1e-9);
    // A new target applies from the next frame.
    now += 1.0 / 30;
    pacer.Begin(now, 60);
    EXPECT_NEAR(pacer.WaitFor(now, 60), 1.0 / 60, 1e-9);
}

TEST(FrameScheduler, ARestOfAStillScreenCountsInFullOnTheGameClock) {
    FrameScheduler pacer;
    double now = 0;
    pacer.Begin(now, 30);
    // 0.9 s slept on purpose, then 50 ms of a slow frame: the rest in full, the stall capped.
    now += 0.9 + 0.05;
    EXPECT_NEAR(pacer.Begin(now, 30, 0.9), 0.95, 1e-9);
    now += 2.0 + 1.0;
    EXPECT_NEAR(pacer.Begin(now, 30, 2.0), 2.0 + FrameScheduler::kMaxStep, 1e-9);
    // A rest is never longer than the time that passed.
    now += 0.1;
    EXPECT_NEAR(pacer.Begin(now, 30, 5.0), 0.1, 1e-9);
}

}  // namespace
}  // namespace tandrel
