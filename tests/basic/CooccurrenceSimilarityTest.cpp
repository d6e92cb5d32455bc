#include "SimilarityFixtures.h"

#include "basic/CooccurrenceSimilarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(CooccurrenceSimilarity, DistancesFromPresenceCounts) {
    CooccurrenceSimilarity table(5);
    ASSERT_TRUE(AddRows(table, kPresenceRows));
    ASSERT_TRUE(table.finish());

    struct Pair {
        int i, j;
        double distance;
    };
    const Pair pairs[] = {
        {0, 1, 0.125},       // 1 - (3/4 + 3/3) / 2
        {0, 2, 0.375},       // 1 - (1/4 + 1/1) / 2
        {1, 2, 1 - 2 / 3.0}, // 1 - (1/3 + 1/1) / 2
        {0, 3, 1.0},         // D never present, A present
        {2, 4, 1.0},         // E never present, C present once
        {3, 4, 0.0},         // neither ever present
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(testing::Message() << p.i << "," << p.j);
        EXPECT_DOUBLE_EQ(table.distance(p.i, p.j), p.distance);
        EXPECT_EQ(table.distance(p.j, p.i), table.distance(p.i, p.j));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.distance(i, i), 0.0);
    // Row sums: A 2.5, B 2.4583, C 2.7083, D 3, E 3.
    EXPECT_EQ(table.centreDimension(), 1);
}

TEST(CooccurrenceSimilarity, WeightFavoursTheShareOfTheRarerDimension) {
    // A present 4 times, B 3 times, together 3: shares 3/4 (of A) and 3/3 (of B).
    struct Case {
        double weight, applied, distance;
    };
    const Case cases[] = {
        {1.0, 1.0, 0.0},   // only the share of B, the rarer one
        {2.0, 1.0, 0.0},   // clamped
        {0.0, 0.0, 0.25},  // only the share of A
        {-3.0, 0.0, 0.25}, // clamped
        {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        CooccurrenceSimilarity table(5);
        table.setWeight(c.weight);
        EXPECT_EQ(table.weight(), c.applied);
        ASSERT_TRUE(AddRows(table, kPresenceRows));
        ASSERT_TRUE(table.finish());
        EXPECT_DOUBLE_EQ(table.distance(0, 1), c.distance);
    }
}

TEST(CooccurrenceSimilarity, RefusesMissingTablesAndShortRows) {
    CooccurrenceSimilarity none;
    EXPECT_EQ(none.count(), 0);
    EXPECT_FALSE(none.addRow({1.0}));
    EXPECT_FALSE(none.finish());

    CooccurrenceSimilarity table;
    EXPECT_FALSE(table.init(0, 2));
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.centreDimension(), -1);
    ASSERT_TRUE(table.init(3, 20));
    EXPECT_FALSE(table.addRow({1.0, 1.0}));
    EXPECT_FALSE(table.addRow({1.0, 1.0, 1.0, 1.0}));
    EXPECT_TRUE(table.addRow({1.0, 1.0, 0.0}));

    // A million dimensions would need 8 TB: refused before anything is allocated.
    EXPECT_FALSE(table.fits(1000000, 2));
    EXPECT_FALSE(table.init(1000000, 2));
    EXPECT_EQ(table.count(), 0);
    EXPECT_TRUE(table.fits(3, 2));
    EXPECT_GE(table.bytesFor(1000, 2), DimensionSimilarity::distanceBytes(1000));
}

TEST(CooccurrenceSimilarity, InitStartsAfreshAndInfinityCountsAsPresent) {
    CooccurrenceSimilarity table(2);
    ASSERT_TRUE(table.addRow({1.0, 0.0}));
    ASSERT_TRUE(table.init(2, 2));
    const double inf = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(table.addRow({-inf, std::nan("")}));
    ASSERT_TRUE(table.addRow({1.0, 1.0}));
    ASSERT_TRUE(table.finish());
    // A present twice, B once (NaN is absent), together once: 1 - (1/2 + 1/1) / 2.
    EXPECT_DOUBLE_EQ(table.distance(0, 1), 0.25);
}

} // namespace
