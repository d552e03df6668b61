#include "engine/random.h"

#include <gtest/gtest.h>

TEST(Random, RangesKeepTheirEnds) {
    engine::Random r(42);
    bool sawMax = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = r.RangeIntExclusive(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        sawMax |= v == 3;
        const float f = r.RangeFloatInclusive(100, 400);
        ASSERT_GE(f, 100);
        ASSERT_LE(f, 400);
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(r.RangeIntExclusive(5, 5), 5);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.RangeIntExclusive(0, 1000), b.RangeIntExclusive(0, 1000));
}
