/*
 * Runs script text on the simulator's runner and keeps what it prints for the tests to examine.
 * Run splits the output into lines and stores each one as text and as parsed JSON, while error
 * text gathers in one string; all three grow from run to run. Dump sends a single command through
 * Run and hands back the newest parsed entry.
 */
#include "sim/sim_harness.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tandrel::testing {
namespace {

SimOptions ToRunnerOptions(SimHarness::Options options) {
    SimOptions out;
    out.ContentDir = std::move(options.Content);
    out.DataDir = std::move(options.Data);
    out.RegisterExtraComponents = std::move(options.ExtraComponents);
    return out;
}

}  // namespace

std::filesystem::path BuiltContentDir() { return TANDREL_SIM_BUILT_CONTENT; }

SimHarness::SimHarness() : SimHarness(Options{}) {}

SimHarness::SimHarness(Options options) : runner_(ToRunnerOptions(std::move(options))) {}

int SimHarness::Run(std::string_view script) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runner_.RunText(script, out, err);
    errors_ += err.str();
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) {
        lines_.push_back(line);
        // With exceptions off, a bad line gives a discarded value. It is stored all the same, so
        // that lines_ and dumps_ keep matching indices.
        dumps_.push_back(nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false));
        if (dumps_.back().is_discarded()) ADD_FAILURE() << "a dump line that is not JSON: " << line;
    }
    return status;
}

nlohmann::json SimHarness::Dump(std::string_view targets) {
    const size_t before = dumps_.size();
    const std::string line = targets.empty() ? "dump" : "dump " + std::string(targets);
    const int status = Run(line);
    // The status alone is not enough: if nothing was printed, back() would return an older dump or
    // read an empty vector.
    if (status != SimRunner::kExitOk || dumps_.size() != before + 1) {
        ADD_FAILURE() << "\"" << line << "\" failed with status " << status << ": " << errors_;
        return nullptr;
    }
    return dumps_.back();
}

// Frame times and memory use differ between runs that are otherwise equal, so perf has to go
// before two dumps are compared. A value that is not an object is returned as it is.
nlohmann::json SimHarness::WithoutPerf(nlohmann::json dump) {
    if (dump.is_object()) dump.erase("perf");
    return dump;
}

}  // namespace tandrel::testing
