// config.json on arbitrary bytes: every reading gives usable settings, and a failure says why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/game_config.h"

// Each broken promise ends in a trap, which the fuzzer reports as a crash along with its input.
// The settings are checked even when Status is a failure, so Parse must leave usable values in
// Config for text it rejects.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tandrel::GameConfig::Reading reading = tandrel::GameConfig::Parse(text);
    if (!reading.Status && reading.Status.error().empty()) __builtin_trap();
    const tandrel::GameConfig& config = reading.Config;
    if (config.DebugPanelTaps < 1) __builtin_trap();
    // NaN compares false with everything, so the test below zero alone would let it through.
    if (!std::isfinite(config.HouseAdsCpm) || config.HouseAdsCpm < 0) __builtin_trap();
    for (const auto* address : {&config.PrivacyPolicyUrl, &config.StoreUrlAndroid, &config.StoreUrlIOS}) {
        if (!tandrel::IsWebAddress(*address)) __builtin_trap();
    }
    return 0;
}
