// The runner's test scenes (fixtures/content/scenes) and their probes, on a harness.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "sim/sim_harness.h"
#include "sim/sim_probes.h"

namespace tandrel::testing {

inline SimHarness::Options FixtureOptions(std::optional<std::filesystem::path> data = {}) {
    SimHarness::Options options;
    options.Content = TANDREL_SIM_FIXTURES;
    options.Data = std::move(data);
    options.ExtraComponents = RegisterSimProbes;
    return options;
}

inline std::unique_ptr<SimHarness> FixtureSim(std::optional<std::filesystem::path> data = {}) {
    return std::make_unique<SimHarness>(FixtureOptions(std::move(data)));
}

// The probe of the "Probe" scene.
inline InputProbe& ProbeOf(SimHarness& sim) { return *sim.Runner().Game()->Find("Probe")->GetComponent<InputProbe>(); }

}  // namespace tandrel::testing
