// Stored settings of any kind and size, the game's own keys and others, met by the start-up,
// the menu and a level: a damaged or edited store must never stop the game.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game_fuzz.h"

namespace {

// The keys the game reads, and one it does not.
constexpr std::array<const char*, 9> kKeys{"Progress",     "Music",       "Sound",      "na",     "Rate",
                                           "GameComplete", "RewardLover", "CCPAStatus", "Unknown"};

// A line of a script carries no line break: a string value keeps its other bytes.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::string script = "seed 1\n";
    const int values = input.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < values; ++i) {
        std::string key = input.ConsumeBool() ? kKeys.at(input.ConsumeIntegralInRange<size_t>(0, kKeys.size() - 1))
                                              : OneLine(input.ConsumeRandomLengthString(64));
        if (key.empty() || key.find_first_of(" \t") != std::string::npos) key = "Progress";
        if (input.ConsumeBool()) {
            script += "settings int " + key + " " + std::to_string(input.ConsumeIntegral<int>()) + "\n";
        } else {
            script += "settings string " + key + " " + OneLine(input.ConsumeRandomLengthString(1 << 16)) + "\n";
        }
    }
    // Start-up, the consent panel, the menu, a level to its win, and back.
    script +=
        "launch\nrun 2\ntap ButtonAccepted\nrun 4\ntap ButtonPlay\nrun 3\nsolve\nrun 3\nkey back\nrun 3\n"
        "focus lost\nframes 1\n";
    tandrel::fuzzing::RunGame(script);
    return 0;
}
