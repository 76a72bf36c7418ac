// A small, fast generator with a fixed algorithm (SplitMix64), so that a level number gives
// the same picture, sound and emoji on every machine and with every standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace tandrel::levels {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform(double a, double b);  // [a, b)
    int Int(int a, int b);               // [a, b)
    bool Chance(double p) { return Uniform(0, 1) < p; }
    // One element of a vector, an array or a span.
    template <class Range>
    const auto& Pick(const Range& v) {
        return v[static_cast<size_t>(Int(0, static_cast<int>(std::size(v))))];
    }

private:
    uint64_t state_;
};

}  // namespace tandrel::levels
