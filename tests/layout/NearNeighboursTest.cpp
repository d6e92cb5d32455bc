#include "layout/NearNeighbours.h"
#include "MdsTestSupport.h"
#include "layout/MdsLayoutResult.h"
#include "layout/PresenceSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

using Points = std::vector<std::vector<double>>;

// Points around a few centres in many dimensions.
Points clustered(int n, int dims, int clusters, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> normal;
    Points centres(clusters, std::vector<double>(dims));
    for (auto& centre : centres) {
        for (double& x : centre) {
            x = 3.0 * normal(random);
        }
    }
    Points points(n, std::vector<double>(dims));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < dims; ++k) {
            points[i][k] = centres[i % clusters][k] + normal(random);
        }
    }
    return points;
}

std::vector<std::set<int>> partners_of(const BondSweeps& bonds) {
    std::vector<std::set<int>> partners(bonds.n);
    for (long i = 0; i < bonds.n; ++i) {
        for (int k = 0; k < bonds.slots; ++k) {
            partners[i].insert(bonds.partner[i * bonds.slots + k]);
        }
    }
    return partners;
}

} // namespace

// Against the nearest partners among all pairs: nearly all are found, every bond carries its
// own distance, nearest first, and the same seed finds the same bonds on one thread as on
// several; also when a round takes the points' candidates a few hundred points at a time.
TEST(NearBondsByDescent, FindsNearlyAllNearestPartners) {
    const Points points = clustered(3000, 12, 8, 41);
    const EuclideanDistances distances(points);
    const int k = 25;
    BondSweeps exact(3000, k);
    ASSERT_EQ(near_bonds_of_all_pairs(distances, exact), 1);
    const auto nearest = partners_of(exact);
    for (long chunk : {kDescentChunk, 700L}) {
        SCOPED_TRACE(chunk);
        BondSweeps found(3000, k), again(3000, k);
        MdsPairRandom random(5), same(5);
        ASSERT_EQ(near_bonds_by_descent(distances, found, random, {}, chunk, 4), MDS_LAYOUT_OK);
        ASSERT_EQ(near_bonds_by_descent(distances, again, same, {}, chunk, 1), MDS_LAYOUT_OK);

        const auto descended = partners_of(found);
        long hits = 0;
        for (long i = 0; i < 3000; ++i) {
            ASSERT_EQ(descended[i].size(), static_cast<size_t>(k)) << "partners differ";
            ASSERT_EQ(descended[i].count(static_cast<int>(i)), 0u);
            for (int partner : descended[i]) {
                hits += nearest[i].count(partner);
            }
            for (int s = 0; s < k; ++s) {
                const float given = found.given[i * k + s];
                ASSERT_EQ(given,
                          static_cast<float>(distances.between(i, found.partner[i * k + s])));
                if (s > 0) {
                    ASSERT_LE(found.given[i * k + s - 1], given);
                }
            }
        }
        EXPECT_GT(hits, 0.95 * 3000 * k);
        EXPECT_TRUE(std::equal(found.partner.data(), found.partner.data() + 3000 * k,
                               again.partner.data()));
        EXPECT_TRUE(
            std::equal(found.given.data(), found.given.data() + 3000 * k, again.given.data()));
    }
}

// Items present in one feature of a few: most pairs are equally far, every point still gets
// its own partners, all at distance 0.
TEST(NearBondsByDescent, ManyEqualDistancesStillGiveDifferentPartners) {
    PresenceSets sets(2000, 4);
    for (long a = 0; a < 2000; ++a) {
        sets.markPresent(a, static_cast<int>(a % 4));
    }
    const PresenceDistances distances(sets, 1.0);
    BondSweeps near(2000, 10);
    MdsPairRandom random(6);
    ASSERT_EQ(near_bonds_by_descent(distances, near, random, {}), MDS_LAYOUT_OK);
    for (long i = 0; i < 2000; ++i) {
        std::set<int> partners;
        for (int s = 0; s < 10; ++s) {
            partners.insert(near.partner[i * 10 + s]);
            EXPECT_EQ(near.given[i * 10 + s], 0.0) << i;
        }
        EXPECT_EQ(partners.size(), 10u);
        EXPECT_EQ(partners.count(static_cast<int>(i)), 0u);
    }
}

TEST(NearBondsByDescent, StopsWhenAsked) {
    const Points points = clustered(5000, 4, 3, 42);
    BondSweeps near(5000, 10);
    MdsPairRandom random(7);
    int asked = 0;
    EXPECT_EQ(near_bonds_by_descent(EuclideanDistances(points), near, random,
                                    [&asked](double) { return ++asked < 2; }),
              MDS_LAYOUT_CANCELLED);
    EXPECT_EQ(asked, 2);
}
