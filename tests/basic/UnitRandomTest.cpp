#include "basic/UnitRandom.h"

#include <gtest/gtest.h>

TEST(UnitRandom, StaysInsideTheUnitIntervalWhateverTheGeneratorWidth) {
    SeedUnitRandom(12345);
    double lowest = 1.0, highest = 0.0;
    for (int i = 0; i < 100000; ++i) {
        double u = UnitRandom();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    // Spread over the whole interval, not squeezed into a corner of it.
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
}
