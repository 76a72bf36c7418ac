#include "hosts/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tandrel {
namespace {

TEST(CultureFromLocale, TakesLanguageAndTerritoryOnly) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ar_EG.UTF-8", "ar_EG"},       {"th_TH.utf8", "th_TH"}, {"th", "th"},   {"de_DE@euro", "de_DE"},
        {"sr_RS.UTF-8@latin", "sr_RS"}, {"en_US", "en_US"},      {"C", "en_US"}, {"POSIX", "en_US"},
        {"C.UTF-8", "en_US"},           {"", "en_US"},
    };
    for (const auto& [locale, culture] : cases) EXPECT_EQ(CultureFromLocale(locale), culture) << locale;
}

// The pacer on a clock moved by hand, at 30 frames per second.
TEST(FramePacer, KeepsFramesOnTheGridOfTheTargetRate) {
    FramePacer pacer;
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

TEST(FramePacer, ALongStallRestartsTheGridAndAdvancesAtMostAThirdOfASecond) {
    FramePacer pacer;
    double now = 0;
    pacer.Begin(now, 30);
    now += 2.0;  // a level load
    EXPECT_NEAR(pacer.Begin(now, 30), FramePacer::kMaxStep, 1e-12);
    // No burst of catch-up frames: the next one waits a whole period.
    EXPECT_NEAR(pacer.WaitFor(now, 30), 1.0 / 30, 1e-9);
    // A new target applies from the next frame.
    now += 1.0 / 30;
    pacer.Begin(now, 60);
    EXPECT_NEAR(pacer.WaitFor(now, 60), 1.0 / 60, 1e-9);
}

TEST(DesktopHost, RandomRangesAsTheGameExpects) {
    DesktopHost host(nullptr);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 400; ++i) {
        const int n = host.RandomInt(1, 4);
        ASSERT_GE(n, 1);
        ASSERT_LT(n, 4) << "the upper end of an integer range is never drawn";
        sawLow = sawLow || n == 1;
        sawHigh = sawHigh || n == 3;
        const float x = host.RandomFloat(0.25f, 0.5f);
        ASSERT_GE(x, 0.25f);
        ASSERT_LE(x, 0.5f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(host.RandomInt(5, 5), 5);
    EXPECT_EQ(host.Screen().Width, 0) << "no window, no screen";
}

}  // namespace
}  // namespace tandrel
