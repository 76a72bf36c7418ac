/*
 * Steps a counter by a constant and scrambles a copy of it into each output, so the seed alone
 * fixes the sequence.
 */
#include "rng.h"

namespace tandrel::levels {

uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Rng::Uniform(double a, double b) { return a + (b - a) * static_cast<double>(Next() >> 11) * 0x1.0p-53; }

int Rng::Int(int a, int b) {
    // An empty range gives a without taking a draw.
    if (b <= a) return a;
    return a + static_cast<int>(Next() % static_cast<uint64_t>(b - a));
}

}  // namespace tandrel::levels
