// The runner on the game itself (the built content): the road through one level, and the
// monkey on the real screens. Skipped until the content has been generated.
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/sim_harness.h"

namespace tandrel::testing {
namespace {

// Looks for the loader scene, the menu scene and the first picture, so that a checkout without
// generated content skips these tests instead of failing them.
bool HaveBuiltGame() {
    const auto scenes = BuiltContentDir() / "scenes";
    return std::filesystem::exists(scenes / "Loader.json") && std::filesystem::exists(scenes / "Menu.json") &&
           std::filesystem::exists(BuiltContentDir() / "Pictures" / "Picture_0000.json");
}

TEST(SimGame, ConsentMenuAndOneLevelToItsWin) {
    if (!HaveBuiltGame()) GTEST_SKIP() << "no built content in " << BuiltContentDir();
    SimHarness sim;
    // The runs between the steps give the game time to react: the buttons can be tapped only once
    // their screens are up, and the win is looked for 3 s after solve.
    ASSERT_EQ(sim.Run("launch\nrun 1\ntap ButtonAccepted\nrun 4\ntap ButtonPlay\nrun 3\nsolve\nrun 3"), 0)
        << sim.Errors();
    const auto dump = sim.Dump("PanelWin");
    EXPECT_EQ(dump["scene"], "Menu");
    EXPECT_EQ(dump["core"]["Win"], true);
    EXPECT_EQ(dump["core"]["DiffCount"], dump["core"]["StartDiffCount"]);
    EXPECT_EQ(dump["settings"]["Progress"], 1);
    EXPECT_EQ(dump["objects"]["PanelWin"]["active"], true);
}

TEST(SimGame, TheMonkeyPlaysTheRealScreensWithoutQuitting) {
    if (!HaveBuiltGame()) GTEST_SKIP() << "no built content in " << BuiltContentDir();
    for (int seed : {1, 2}) {
        SCOPED_TRACE(seed);
        SimHarness sim;
        // The seed is used twice: once for the game, before the launch, and once for the monkey's
        // own choices.
        ASSERT_EQ(sim.Run("seed " + std::to_string(seed) + "\nlaunch\nrun 1\ntap ButtonAccepted\nrun 4\nmonkey 20 " +
                          std::to_string(seed)),
                  0)
            << sim.Errors();
        const auto dump = sim.Dump();
        EXPECT_EQ(dump["quit"], false);
        // The script asks for 1 + 4 + 20 = 25 s, and the two frames of the tap add about 0.07 s,
        // which leaves room for rounding.
        EXPECT_GE(dump["t"].get<double>(), 25.0);
    }
}

}  // namespace
}  // namespace tandrel::testing
