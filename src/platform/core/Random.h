#pragma once
// The engine's random source: seedable, so every run with the same seed draws the same numbers.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 12345) : generator(seed) {}
    void seed(std::uint64_t value) { generator.seed(value); }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator);
    }
    // Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(generator);
    }
    float value() { return range(0.f, 1.f); }

private:
    std::mt19937_64 generator;
};

}  // namespace engine
