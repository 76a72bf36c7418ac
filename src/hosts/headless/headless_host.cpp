/*
 * Supplies virtual time and repeatable chance: AdvanceFrame adds each frame's length to a running
 * total, LocalNow counts that total from the launch time, and the random draws share one seeded
 * generator, so the order of calls decides what each one gets.
 */
#include "hosts/headless/headless_host.h"

#include <cmath>
#include <iostream>

namespace tandrel {

void Pcg32::Seed(uint64_t seed) {
    state_ = 0;
    // The generator needs an odd increment for its full period, so the low bit is forced on.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    Next();
}

uint32_t Pcg32::Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

HeadlessHost::HeadlessHost() = default;

double HeadlessHost::AdvanceFrame(int targetFrameRate) {
    const int fps = targetFrameRate > 0 ? targetFrameRate : 30;
    ++frames_;
    const double dt = frameSeconds_ > 0 ? frameSeconds_ : 1.0 / fps;
    elapsed_ += dt;
    return dt;
}

LocalDateTime HeadlessHost::LocalNow() const {
    // Thirty additions of 1/30 may end just below 1; the tiny margin keeps floor from showing the
    // second late.
    return launch_.AddSeconds(static_cast<int64_t>(std::floor(elapsed_ + 1e-9)));
}

std::string HeadlessHost::Version() const { return TANDREL_VERSION; }

float HeadlessHost::RandomFloat(float a, float b) {
    // Both ends included: 0 and 2^32 - 1 map to a and b.
    const double u = static_cast<double>(random_.Next()) / 4294967295.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int HeadlessHost::RandomInt(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // With a = 2 and b = 5, a draw of 2^31 gives (2^31 * 3) >> 32 = 1, hence 3; b itself is not
    // reached.
    const uint64_t pick = (static_cast<uint64_t>(random_.Next()) * span) >> 32u;
    return static_cast<int>(a + static_cast<int64_t>(pick));
}

void HeadlessHost::Log(LogLevel level, std::string_view text) {
    log_.push_back({level, std::string(text)});
    if (echo_) std::cerr << (level == LogLevel::Error ? "error: " : "info: ") << text << '\n';
}

}  // namespace tandrel
