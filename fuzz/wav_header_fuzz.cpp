// The WAV header reader on arbitrary bytes, read whole and as the head of a longer file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const uint64_t total : {uint64_t{0}, uint64_t{size} * 3 + 17}) {
        const auto length = tandrel::ReadWavLength(bytes, total);
        if (length && (!std::isfinite(*length) || *length < 0)) __builtin_trap();
    }
    return 0;
}
