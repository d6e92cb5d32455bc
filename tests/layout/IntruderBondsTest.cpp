#include "layout/IntruderBonds.h"
#include "layout/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace {

// Given distances that differ from the layout's, so that a bond's length shows where it came from.
class IndexDistances : public PointDistances {
public:
    explicit IndexDistances(long n) : n_(n) {}
    long count() const override { return n_; }
    double between(long i, long j) const override { return 0.5 * std::fabs(double(i - j)) + 1.0; }

private:
    long n_;
};

// The k nearest other points of point i in the layout, nearest first, by brute force.
std::vector<int> nearest_in_layout(const std::vector<float>& at, long n, long i, int k) {
    std::vector<std::pair<float, int>> others;
    for (long j = 0; j < n; ++j) {
        if (j != i) {
            const float dx = at[2 * i] - at[2 * j], dy = at[2 * i + 1] - at[2 * j + 1];
            others.emplace_back(dx * dx + dy * dy, static_cast<int>(j));
        }
    }
    std::partial_sort(others.begin(), others.begin() + k, others.end());
    std::vector<int> ids;
    for (int m = 0; m < k; ++m) {
        ids.push_back(others[m].second);
    }
    return ids;
}

} // namespace

// A plane of points spread evenly and one dense clump, each point with random near partners and
// its nearest point in the layout among them: the search along the curves finds most of each
// point's nearest (the layouts come out as with all of them), bonds none of its near partners,
// and gives each bond its given length.
TEST(IntruderBonds, AreTheNearestInTheLayoutThatAreNotNearPartners) {
    const long n = 3000;
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> at(2 * n);
    for (long i = 0; i < n; ++i) {
        const float spread = i % 3 == 0 ? 0.01f : 1.0f;
        at[2 * i] = spread * unit(engine);
        at[2 * i + 1] = spread * unit(engine);
    }
    BondSweeps near(n, 5);
    for (long i = 0; i < n; ++i) {
        near.partner[i * 5] = nearest_in_layout(at, n, i, 1)[0];
        for (int k = 1; k < 5; ++k) {
            near.partner[i * 5 + k] = static_cast<int>((i + 1 + engine() % (n - 1)) % n);
        }
    }
    const IndexDistances distances(n);
    IntruderBonds bonds(n, 8);
    ASSERT_TRUE(bonds.made());
    WorkerPool pool(3);
    ASSERT_TRUE(find_intruder_bonds(distances, near, at.data(), 2, bonds, pool));

    long expected = 0, found = 0;
    for (long i = 0; i < n; ++i) {
        const int* nearest = &near.partner[i * 5];
        std::set<int> wanted;
        for (int j : nearest_in_layout(at, n, i, 8)) {
            if (std::find(nearest, nearest + 5, j) == nearest + 5) {
                wanted.insert(j);
            }
        }
        expected += static_cast<long>(wanted.size());
        std::set<int> bonded;
        int k = 0;
        for (; k < 8 && bonds.partner[i * 8 + k] >= 0; ++k) {
            const int j = bonds.partner[i * 8 + k];
            ASSERT_NE(j, i);
            ASSERT_EQ(std::find(nearest, nearest + 5, j), nearest + 5) << i << " bonds near " << j;
            ASSERT_TRUE(bonded.insert(j).second) << i << " bonds " << j << " twice";
            ASSERT_EQ(bonds.given[i * 8 + k], static_cast<float>(distances.between(i, j)));
            found += wanted.count(j);
        }
        for (; k < 8; ++k) {
            ASSERT_EQ(bonds.partner[i * 8 + k], -1) << i;
        }
    }
    EXPECT_GT(static_cast<double>(found) / expected, 0.8) << found << " of " << expected;
}
