#include "engine/math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// WrapTime stands in for std::fmod in every animation frame, so it must give the same bits.
TEST(WrapTime, GivesWhatFmodGivesToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float t, length;
    };
    const Case cases[] = {
        {0, 0.6f},          {-0.0f, 0.6f},      {0.6f, 0.6f}, {1.2f, 0.6f},  {0.59999996f, 0.6f},
        {1.8000001f, 0.6f}, {12345.678f, 0.6f}, {3e7f, 0.7f}, {1e30f, 0.3f}, {-2.5f, 1},
        {-0.25f, 1},        {inf, 1},           {2, inf},     {5, 1e-30f},   {7.75f, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bits(engine::WrapTime(c.t, c.length)), Bits(std::fmod(c.t, c.length)))
            << c.t << " % " << c.length;
    EXPECT_TRUE(std::isnan(engine::WrapTime(std::nanf(""), 1)));

    // Times as a frame clock makes them, summed step by step, over lengths of every kind.
    uint32_t seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int run = 0; run < 200; ++run) {
        const float length = 0.01f + static_cast<float>(next() % 100000) / 997.0f;
        const float step = static_cast<float>(1 + next() % 5000) / 60000.0f;
        float t = 0;
        for (int frame = 0; frame < 2000; ++frame) {
            t += step;
            ASSERT_EQ(Bits(engine::WrapTime(t, length)), Bits(std::fmod(t, length))) << t << " % " << length;
        }
    }
}

}  // namespace
