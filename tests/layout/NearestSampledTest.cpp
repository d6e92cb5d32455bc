#include "layout/NearestSampled.h"
#include "MdsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Points on a line, every fourth one sampled: each point's nearest sampled point is the one
// whose multiple of four lies nearest, the lower one where two lie equally near.
TEST(NearestSampled, FindsTheNearestSampledPointOfEveryPoint) {
    const long n = 203, stride = 4;
    std::vector<std::vector<double>> line, sampledLine;
    for (long i = 0; i < n; ++i) {
        line.push_back({static_cast<double>(i)});
        if (i % stride == 0) {
            sampledLine.push_back({static_cast<double>(i)});
        }
    }
    const EuclideanDistances distances(line), sampled(sampledLine);
    BondSweeps sampleNear(sampled.count(), 3);
    ASSERT_TRUE(sampleNear.made());
    ASSERT_TRUE(near_bonds_of_all_pairs(sampled, sampleNear));

    const NearestSampled nearest = nearest_sampled(distances, stride, sampleNear);
    ASSERT_EQ(nearest.sampled.size(), static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const long expected = std::min((i + 1) / stride, sampled.count() - 1);
        EXPECT_EQ(nearest.sampled[i], expected) << "point " << i;
        EXPECT_FLOAT_EQ(nearest.given[i], std::abs(static_cast<float>(i - expected * stride)));
    }
}
