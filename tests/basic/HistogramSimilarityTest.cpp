#include "SimilarityFixtures.h"

#include "basic/HistogramSimilarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::vector<double> Distances(const DimensionSimilarity& table) {
    std::vector<double> all;
    for (int i = 0; i < table.count(); ++i) {
        for (int j = 0; j < table.count(); ++j)
            all.push_back(table.distance(i, j));
    }
    return all;
}

TEST(HistogramSimilarity, FinishKeepsTheShareOutsideTheBestNumberOfTopBins) {
    HistogramSimilarity table(3, 20);
    ASSERT_TRUE(AddRows(table, kDifferenceRows));
    EXPECT_EQ(table.rows(), 4);
    ASSERT_TRUE(table.finish());
    EXPECT_EQ(Distances(table), (std::vector<double>{0, 0.25, 0.5, 0.25, 0, 0, 0.5, 0, 0}));
    EXPECT_EQ(table.centreDimension(), 1);
}

TEST(HistogramSimilarity, TopBinCountsFollowTheRunningSumOfFractions) {
    // Twenty items of four dimensions (in 64ths) whose distances spread the most with the
    // 8 largest bins; the search tries bins x (1/20 + ... ) = 1, 2, 3, 4, 5, 6, 7, 7, 9
    // and so never 8: 7 beats 9.
    const int sixtyFourths[20][4] = {
        {54, 23, 48, 34}, {56, 7, 53, 58},  {41, 54, 50, 18}, {55, 49, 60, 57}, {6, 37, 30, 4},
        {45, 52, 59, 58}, {50, 7, 13, 14},  {7, 35, 14, 11},  {51, 16, 26, 47}, {44, 5, 34, 63},
        {25, 55, 12, 4},  {44, 38, 55, 36}, {1, 56, 13, 18},  {4, 40, 48, 24},  {43, 7, 7, 8},
        {50, 28, 49, 61}, {36, 40, 31, 50}, {23, 4, 15, 8},   {59, 62, 15, 3},  {12, 30, 11, 11},
    };
    HistogramSimilarity table(4, 20);
    for (const auto& row : sixtyFourths) {
        std::vector<double> values;
        for (int v : row)
            values.push_back(v / 64.0);
        ASSERT_TRUE(table.addRow(values));
    }
    table.applyTopBins(0.4);
    const double eightBins = table.offDiagonalVariance();
    table.applyTopBins(0.35);
    const double sevenBins = table.offDiagonalVariance();
    const std::vector<double> sevenBinDistances = Distances(table);
    table.applyTopBins(0.45);
    EXPECT_GT(sevenBins, table.offDiagonalVariance());
    EXPECT_GT(eightBins, sevenBins);

    ASSERT_TRUE(table.finish());
    EXPECT_EQ(Distances(table), sevenBinDistances);
}

TEST(HistogramSimilarity, DifferencesFallIntoBinsAndNonFiniteOnesIntoTheLast) {
    // With every item taken, the quantile distance is the bin index / bins of the one item.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double a, b;
        int bin;
    };
    const Case cases[] = {
        {0.5, 0.5, 0}, {0, 0.049, 0}, {0, 0.051, 1}, {0, 0.5, 10},   {0.25, 1, 15},
        {0, 1, 19},    {-1, 1, 19},   {0, nan, 19},  {inf, 0.5, 19}, {-inf, inf, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        HistogramSimilarity table(2, 20);
        ASSERT_TRUE(table.addRow({c.a, c.b}));
        table.applyQuantile(1.0);
        EXPECT_DOUBLE_EQ(table.distance(0, 1), c.bin / 20.0);
        EXPECT_EQ(table.distance(0, 0), 0.0);
        EXPECT_EQ(table.distance(1, 1), 0.0);
    }
}

TEST(HistogramSimilarity, CountsEveryRowWhereverTheDistancesAreAskedFor) {
    // Differences cycle through 0, 0.25, 0.5, 0.75 (bins 0, 5, 10, 15): many blocks of rows,
    // with distances taken in between.
    HistogramSimilarity table(2, 20);
    auto addRows = [&table](int from, int to) {
        for (int r = from; r < to; ++r)
            ASSERT_TRUE(table.addRow({0, (r % 4) * 0.25}));
    };
    addRows(0, 130);
    ASSERT_TRUE(table.applyTopBins(0.05));
    EXPECT_DOUBLE_EQ(table.distance(0, 1), 1 - 33 / 130.0);
    addRows(130, 1001);
    EXPECT_EQ(table.rows(), 1001);
    ASSERT_TRUE(table.applyTopBins(0.1));
    EXPECT_DOUBLE_EQ(table.distance(0, 1), 1 - (251 + 250) / 1001.0);
    EXPECT_EQ(table.distance(1, 1), 0.0);
    ASSERT_TRUE(table.applyQuantile(1.0));
    EXPECT_DOUBLE_EQ(table.distance(0, 1), std::sqrt((25 + 100 + 225) * 250 / 1001.0) / 20);
}

TEST(HistogramSimilarity, WithoutRowsTheInitialDistancesStay) {
    HistogramSimilarity table(2, 20);
    ASSERT_TRUE(table.finish());
    EXPECT_EQ(Distances(table), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(table.centreDimension(), 0);

    // Too few rows for the fraction: nothing covered, nothing changed.
    ASSERT_TRUE(table.addRow({0, 1}));
    table.applyQuantile(0.5);
    EXPECT_EQ(Distances(table), (std::vector<double>{1, 1, 1, 1}));
}

TEST(HistogramSimilarity, RefusesUnusableSizes) {
    HistogramSimilarity table;
    EXPECT_FALSE(table.init(0, 20));
    EXPECT_FALSE(table.init(3, 0));
    EXPECT_FALSE(table.init(HistogramSimilarity::kMostDimensions + 1, 20));
    // 40,000 dimensions: 128 GB of histograms and 13 GB of distances, beyond the bound.
    EXPECT_FALSE(table.init(40000, 20));
    EXPECT_EQ(table.bytesFor(40000, 20) / 1000000000, 140u);
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.pairCount(), 0);
    EXPECT_FALSE(table.addRow({}));
    EXPECT_FALSE(table.finish());
    ASSERT_TRUE(table.init(4, 20));
    EXPECT_FALSE(table.addRow({0, 0, 0}));
}

TEST(HistogramSimilarity, PairsPackTheUpperTriangleRowByRow) {
    HistogramSimilarity table(4, 20);
    EXPECT_EQ(table.pairCount(), 10);
    int expected = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = i; j < 4; ++j)
            EXPECT_EQ(table.pairIndex(i, j), expected++);
    }
}

TEST(HistogramSimilarity, QuantileSearchTakesTheRunningSumsOfATenth) {
    HistogramSimilarity table(3, 20);
    ASSERT_TRUE(AddRows(table, kDifferenceRows));
    // The best fraction is the last, 0.9999999999999999, which covers 3 of the 4 items:
    // the root mean square of the 3 lowest bins of each pair, over 20.
    table.searchQuantile();
    EXPECT_DOUBLE_EQ(table.distance(0, 1), std::sqrt((0 + 0 + 100) / 3.0) / 20);
    EXPECT_DOUBLE_EQ(table.distance(0, 2), std::sqrt((4 + 25 + 144) / 3.0) / 20);
    EXPECT_DOUBLE_EQ(table.distance(1, 2), std::sqrt((4 + 4 + 25) / 3.0) / 20);
    EXPECT_EQ(table.distance(2, 2), 0.0);

    // The top-bin distances spread more than any quantile.
    table.searchBoth();
    EXPECT_EQ(Distances(table), (std::vector<double>{0, 0.25, 0.5, 0.25, 0, 0, 0.5, 0, 0}));
}

TEST(HistogramSimilarity, CapLimitsDistancesToMeanPlusDeviation) {
    HistogramSimilarity table(3, 20);
    ASSERT_TRUE(AddRows(table, kDifferenceRows));
    ASSERT_TRUE(table.finish());
    // Above the diagonal 0.25, 0.5, 0: mean 0.25, squared deviations 0.125 over 6 - 1.
    table.capDistances();
    const double cap = 0.25 + std::sqrt(0.125 / 5);
    EXPECT_DOUBLE_EQ(table.distance(0, 2), cap);
    EXPECT_DOUBLE_EQ(table.distance(2, 0), cap);
    EXPECT_EQ(table.distance(0, 1), 0.25);
}

TEST(HistogramSimilarity, SearchScoredByOneRow) {
    HistogramSimilarity table(3, 20);
    ASSERT_TRUE(AddRows(table, kDifferenceRows));
    // Row of B: A-B and B-C. One bin: 0.5 and 0.5; two bins: 0.25 and 0, spread the most.
    ASSERT_TRUE(table.finishForDimension(1));
    EXPECT_EQ(table.distance(0, 1), 0.25);
    EXPECT_EQ(table.distance(1, 2), 0.0);
    EXPECT_DOUBLE_EQ(table.rowVariance(1), 2 * 0.125 * 0.125);
    EXPECT_EQ(table.rowVariance(3), 0.0);
}

} // namespace
