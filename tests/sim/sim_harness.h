// SimHarness: drives the whole game in-process by tandrel-sim script lines and hands back its
// dumps parsed, for scenario tests of any area.
//
//   #include "sim/sim_harness.h"
//
//   TEST(Menu, PlayStartsTheFirstLevel) {
//       tandrel::testing::SimHarness sim;  // the built content, settings in memory
//       ASSERT_EQ(sim.Run("settings int CCPAStatus 1\nlaunch\nrun 3\ntap ButtonPlay\nrun 2"), 0) << sim.Errors();
//       const auto dump = sim.Dump("CanvasGameplay");  // runs `dump CanvasGameplay`
//       EXPECT_EQ(dump["core"]["CurrentPictureNumber"], 0);
//       EXPECT_EQ(dump["objects"]["CanvasGameplay"]["active"], true);
//   }
//
// Run() may be called again and again: the game goes on where the last call left it, as if
// the lines had been one script (their numbers in error messages count from 1 in each call).
// A script that fails returns its exit status (2 for a bad line) with the message in Errors();
// the harness then refuses further lines. Link the test program with tandrel_sim_harness.
//
// The commands, their frame semantics and the dump's keys are described in
// src/app/sim/sim_runner.h and src/app/sim/sim_dump.h. "perf" is the only part of a dump that
// depends on the machine: compare dumps with WithoutPerf().
//
// One harness at a time: a harness is one run of the app, and it resets the game state (Core)
// when it is made and when it goes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/sim_runner.h"

namespace tandrel::testing {

// The content folder the build generates (tandrel-levels generate).
std::filesystem::path BuiltContentDir();

class SimHarness {
public:
    struct Options {
        std::filesystem::path Content = BuiltContentDir();
        // Settings in DataDir (kept after the harness, for a second run); in memory without.
        std::optional<std::filesystem::path> Data;
        // Extra component types for test scenes.
        std::function<void(TypeRegistry&)> ExtraComponents;
    };

    SimHarness();
    explicit SimHarness(Options options);

    // Runs script lines (separated by newlines); returns the exit status, 0 when all ran.
    int Run(std::string_view script);
    // Runs `dump TARGETS` and returns it parsed; a failure is a test failure and yields null.
    nlohmann::json Dump(std::string_view targets = {});

    // Every dump so far, parsed, and as the lines the runner printed.
    [[nodiscard]] const std::vector<nlohmann::json>& Dumps() const { return dumps_; }
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
    // What the runner wrote on its error stream.
    [[nodiscard]] const std::string& Errors() const { return errors_; }
    // The runner itself: the engine (Game()), the headless host and the recording services.
    [[nodiscard]] SimRunner& Runner() { return runner_; }

    // A dump without its "perf" part (wall-clock times and memory).
    static nlohmann::json WithoutPerf(nlohmann::json dump);

private:
    SimRunner runner_;
    std::vector<nlohmann::json> dumps_;
    std::vector<std::string> lines_;
    std::string errors_;
};

}  // namespace tandrel::testing
