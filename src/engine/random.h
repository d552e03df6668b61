#pragma once

#include <cstdint>

namespace engine {

// The one seedable random source. The two ranges are named for their ends so nobody mixes them up:
// integers exclude the upper end, floats include both ends.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);

    // An integer in [minInclusive, maxExclusive); gives minInclusive when the range is empty.
    int RangeIntExclusive(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float RangeFloatInclusive(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value();
    // 64 random bits (to seed another source with).
    uint64_t Bits() { return Next(); }

private:
    uint64_t Next();
    uint64_t s_[4] = {};
};

}  // namespace engine
