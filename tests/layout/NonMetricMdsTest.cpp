/*
 * Tests for the non-metric multidimensional scaling code: pool-adjacent-violators pooling, the
 * stable sort of dissimilarity pairs, the classical start, the iteration invariants and stresses,
 * and the RunNonMetricMds entry point that fills a caller's rows. Most inputs are cubed distances
 * of known points. They keep the rank order of the true distances without being distances, so a
 * good non-metric fit can still reach near-zero stress. A NonMetricMds object is driven as
 * setDissimilarities, classicalStart, start, then iterate or run. RunNonMetricMds prints progress
 * to stdout, so most tests capture and drop that output.
 */
#include "layout/NonMetricMds.h"

#include "basic/UnitRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Points = std::vector<std::vector<double>>;

// Each pair's dissimilarity is its position (0, 1, 2, ...), so the list is already in
// dissimilarity order and pooling sees only the given disparities; i and j are 0 throughout.
std::vector<DissimilarityPair> pairs_with_disparities(const std::vector<double>& disparities) {
    std::vector<DissimilarityPair> pairs;
    for (double x : disparities) {
        // The size before the push is the new pair's index, so the first pair gets dissimilarity 0
        // and the second gets 1.
        pairs.push_back({0, 0, static_cast<double>(pairs.size()), x});
    }
    return pairs;
}

std::vector<double> disparities_of(const std::vector<DissimilarityPair>& pairs) {
    std::vector<double> values;
    for (const DissimilarityPair& pair : pairs) {
        values.push_back(pair.disparity);
    }
    return values;
}

// Dissimilarities that order the pairs of points as their distances do, but are not
// distances: the cube of each.
DenseMatrix cubed_distances(const Points& points) {
    // Squared Euclidean distance raised to 1.5 is the distance cubed. For example, (0,0) to (2,2)
    // gives a sum of 8, and 8^1.5 is about 22.6, which is 2.83 cubed. The diagonal stays 0.
    const int n = static_cast<int>(points.size());
    DenseMatrix d(n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (size_t c = 0; c < points[i].size(); ++c) {
                sum += (points[i][c] - points[j][c]) * (points[i][c] - points[j][c]);
            }
            d(i, j) = std::pow(sum, 1.5);
        }
    }
    return d;
}

// Eight points give 8*7/2 = 28 distinct pairs, the count checked after a classical start.
Points eight_points() {
    return {{0, 0}, {1, 0}, {0, 1}, {2, 2}, {3, 1}, {1, 3}, {-1, 2}, {2, -1}};
}

// A started scaling of the dissimilarities.
void start_on(NonMetricMds& mds, const DenseMatrix& dissimilarities) {
    // ASSERT_TRUE inside a void helper returns only from the helper, so a failed classical start
    // skips start() while the calling test carries on.
    mds.setDissimilarities(dissimilarities);
    ASSERT_TRUE(mds.classicalStart(dissimilarities));
    mds.start();
}

// Rows of pointers onto a full table, as RunNonMetricMds takes them.
class RowTable {
public:
    // cells_ owns the storage and pointers_ holds each row's data pointer. The rows are never
    // resized, so the pointers stay valid for the object's lifetime.
    RowTable(int rows, int cols, double value = 0.0)
        : cells_(rows, std::vector<double>(cols, value)), pointers_(rows) {
        for (int i = 0; i < rows; ++i) {
            pointers_[i] = cells_[i].data();
        }
    }
    explicit RowTable(const DenseMatrix& m) : RowTable(m.rows(), m.cols()) {
        for (int i = 0; i < m.rows(); ++i) {
            for (int j = 0; j < m.cols(); ++j) {
                cells_[i][j] = m(i, j);
            }
        }
    }
    // Writes through these pointers land in cells_, where row() reads them back.
    double** rows() { return pointers_.data(); }
    const std::vector<double>& row(int i) const { return cells_[i]; }

private:
    std::vector<std::vector<double>> cells_;
    std::vector<double*> pointers_;
};

// GetCapturedStdout ends the capture, and its text is discarded here.
bool run_quietly(int n, int dim, double** dissimilarities, double** out) {
    testing::internal::CaptureStdout();
    bool ok = RunNonMetricMds(n, dim, dissimilarities, out);
    testing::internal::GetCapturedStdout();
    return ok;
}

} // namespace

TEST(DissimilarityPairs, PoolingLeavesNoFallingDisparity) {
    struct Case {
        std::vector<double> in;
        std::vector<double> out;
    };
    // Pooling example for {4,1,1,3,2}: 4 and 1 pool to 2.5, the next 1 joins them to give
    // (4+1+1)/3 = 2, then 3 and 2 pool to 2.5, which does not fall below 2.
    const Case cases[] = {
        {{3, 1}, {2, 2}},
        {{3, 2, 1}, {2, 2, 2}}, // one pooled block, not a slow spread of averages
        {{1, 3, 2, 4}, {1, 2.5, 2.5, 4}},
        {{4, 1, 1, 3, 2}, {2, 2, 2, 2.5, 2.5}},
        {{1, 2, 2, 5}, {1, 2, 2, 5}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<DissimilarityPair> pairs = pairs_with_disparities(c.in);
        PoolAdjacentViolators(pairs);
        EXPECT_EQ(disparities_of(pairs), c.out);
    }

    // 45 seeded noise values. Each pooled block is replaced by its mean, so the output must be
    // non-decreasing and keep the same total.
    SeedUnitRandom(3);
    std::vector<double> noisy;
    for (int k = 0; k < 45; ++k) {
        noisy.push_back(UnitRandom());
    }
    std::vector<DissimilarityPair> pairs = pairs_with_disparities(noisy);
    PoolAdjacentViolators(pairs);
    double sum = 0.0;
    for (size_t k = 0; k < pairs.size(); ++k) {
        sum += pairs[k].disparity - noisy[k];
        if (k > 0) {
            EXPECT_LE(pairs[k - 1].disparity, pairs[k].disparity) << k;
        }
    }
    EXPECT_NEAR(sum, 0.0, 1e-12); // pooling keeps the total
}

// Pairs are sorted by dissimilarity, then by disparity. At dissimilarity 1.0 this gives (3,0) and
// (4,0), both 0.3 and in input order, then (2,0) at 0.9. At 2.0 it gives (2,1) at 0.1, then (1,0)
// and (4,1) at 0.5.
TEST(DissimilarityPairs, SortOrdersByDissimilarityThenDisparity) {
    std::vector<DissimilarityPair> pairs = {{1, 0, 2.0, 0.5}, {2, 0, 1.0, 0.9}, {2, 1, 2.0, 0.1},
                                            {3, 0, 1.0, 0.3}, {4, 1, 2.0, 0.5}, {4, 0, 1.0, 0.3}};
    SortDissimilarityPairs(pairs);
    std::vector<std::pair<int, int>> order;
    for (const DissimilarityPair& pair : pairs) {
        order.emplace_back(pair.i, pair.j);
    }
    // Pairs equal in both keys keep their order.
    EXPECT_EQ(order,
              (std::vector<std::pair<int, int>>{{3, 0}, {4, 0}, {2, 0}, {2, 1}, {1, 0}, {4, 1}}));

    std::ostringstream text;
    PrintDissimilarityPair(text, pairs[0]);
    // The printed form is i, j, dissimilarity and disparity, separated by tabs and ended by a
    // newline.
    EXPECT_EQ(text.str(), "3\t0\t1\t0.3\n");
}

// A dim of 0 means setDimension is never called, so the default yields two columns. Each
// configuration column must have unit length, zero sum and be orthogonal to the earlier columns.
// The distances are normalised to a sum of squares of 1.
TEST(NonMetricMds, ClassicalStartGivesCentredOrthonormalColumns) {
    struct Case {
        int dim;
        int expectedCols;
    };
    for (Case c : {Case{0, 2}, Case{3, 3}}) {
        NonMetricMds mds;
        if (c.dim > 0) {
            mds.setDimension(c.dim);
        }
        DenseMatrix d = cubed_distances(eight_points());
        start_on(mds, d);
        const DenseMatrix& x = mds.configuration();
        ASSERT_EQ(x.rows(), 8);
        ASSERT_EQ(x.cols(), c.expectedCols);
        for (int k = 0; k < x.cols(); ++k) {
            EXPECT_NEAR(x.column(k).dot(x.column(k)), 1.0, 1e-12);
            // The 8-by-1 block starting at column k is that column, so a zero sum means the column
            // is centred.
            EXPECT_NEAR(x.submatrix(0, k, 8, 1).sum(), 0.0, 1e-12);
            for (int l = 0; l < k; ++l) {
                EXPECT_NEAR(x.column(k).dot(x.column(l)), 0.0, 1e-12);
            }
        }
        EXPECT_NEAR(mds.distances().sumOfSquares(), 1.0, 1e-12);
        EXPECT_EQ(mds.pairs().size(), 28u);
    }
}

TEST(NonMetricMds, ClassicalStartWritesIntoASharedConfiguration) {
    // The object is built on a caller's matrix, and the check reads that matrix directly. d places
    // three objects at equal distance 1 from each other.
    DenseMatrix configuration(3, 2);
    NonMetricMds mds(configuration);
    DenseMatrix d(3, 3);
    d.fill(1.0);
    d.diagonal(0).fill(0.0);
    ASSERT_TRUE(mds.classicalStart(d));
    EXPECT_NEAR(configuration.column(0).dot(configuration.column(0)), 1.0, 1e-12);

    NonMetricMds wide(0, 4); // more dimensions than objects: the extra columns stay zero
    ASSERT_TRUE(wide.classicalStart(d));
    ASSERT_EQ(wide.configuration().cols(), 4);
    EXPECT_EQ(wide.configuration().submatrix(0, 3, 3, 1).sumOfSquares(), 0.0);
}

// Each of 40 iterations must keep several invariants: distances normalised to 1, fitted
// disparities symmetric with a zero diagonal, pairs in dissimilarity order with non-decreasing
// disparities. Stress S1 must fall at every step. The cubed distances are a monotone function of
// real distances, so all four stresses should end near zero.
TEST(NonMetricMds, IterationsKeepTheirInvariantsAndLowerTheStress) {
    NonMetricMds mds;
    start_on(mds, cubed_distances(eight_points()));
    std::vector<double> stresses;
    for (int k = 0; k < 40; ++k) {
        mds.iterate();
        EXPECT_NEAR(mds.distances().sumOfSquares(), 1.0, 1e-12);
        const DenseMatrix& fitted = mds.disparities();
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(fitted(i, i), 0.0);
            for (int j = 0; j < i; ++j) {
                EXPECT_EQ(fitted(i, j), fitted(j, i));
            }
        }
        const std::vector<DissimilarityPair>& pairs = mds.pairs();
        for (size_t p = 1; p < pairs.size(); ++p) {
            EXPECT_LE(pairs[p - 1].dissimilarity, pairs[p].dissimilarity);
            EXPECT_LE(pairs[p - 1].disparity, pairs[p].disparity);
        }
        stresses.push_back(mds.stressS1());
    }
    for (size_t k = 1; k < stresses.size(); ++k) {
        EXPECT_LT(stresses[k], stresses[k - 1]) << k;
    }
    EXPECT_LT(stresses.back(), 1e-4);
    EXPECT_LT(mds.stressS2(), 1e-3);
    EXPECT_LT(mds.stressSS1(), 1e-3);
    EXPECT_LT(mds.stressSS2(), 1e-3);
}

TEST(NonMetricMds, RunStopsAtTheThresholdAndKeepsTheStress) {
    NonMetricMds quick;
    start_on(quick, cubed_distances(eight_points()));
    // A threshold of 1.0 is reached almost at once. Afterwards stress() must equal S1.
    quick.run(1.0);
    EXPECT_EQ(quick.stress(), quick.stressS1());

    NonMetricMds endless; // a threshold no stress can reach still ends
    // Here run is called straight after classicalStart, without the start() call that start_on
    // makes.
    endless.setDissimilarities(cubed_distances(eight_points()));
    ASSERT_TRUE(endless.classicalStart(endless.dissimilarities()));
    endless.run(-1.0);
    EXPECT_GT(endless.stress(), -1.0);
    EXPECT_LT(endless.stress(), quick.stress());

    std::ostringstream text;
    // printStresses writes a header line and then one name=value line for each of the four
    // stresses.
    endless.printStresses(text);
    std::ostringstream expected;
    expected << "stresses:\ns1=" << endless.stressS1() << "\ns2=" << endless.stressS2()
             << "\nss1=" << endless.stressSS1() << "\nss2=" << endless.stressSS2() << "\n";
    EXPECT_EQ(text.str(), expected.str());
}

// Each output row is one dimension across the 8 objects. Its minimum must be exactly 0 and its
// maximum exactly 1, for 1, 2 and 3 dimensions alike. The captured output must be exactly the two
// progress lines.
TEST(RunNonMetricMds, WritesEachDimensionScaledToTheUnitRange) {
    RowTable d(cubed_distances(eight_points()));
    for (int dim : {1, 2, 3}) {
        RowTable out(dim, 8, -1.0); // dim 1 has one row only: nothing may be written past it
        testing::internal::CaptureStdout();
        ASSERT_TRUE(RunNonMetricMds(8, dim, d.rows(), out.rows()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Mulitdimensional scaling is in the progress...\nMDS done!\n");
        for (int k = 0; k < dim; ++k) {
            const std::vector<double>& row = out.row(k);
            EXPECT_DOUBLE_EQ(*std::min_element(row.begin(), row.end()), 0.0) << dim;
            EXPECT_DOUBLE_EQ(*std::max_element(row.begin(), row.end()), 1.0) << dim;
        }
    }
}

// Six collinear points scaled into one dimension must come out monotone. A reflection fits equally
// well, so the direction is taken from the two ends.
TEST(RunNonMetricMds, PointsOnALineComeOutInTheirOrder) {
    Points line;
    for (double x : {0.0, 1.0, 1.5, 4.0, 4.2, 7.0}) {
        line.push_back({x});
    }
    RowTable d(cubed_distances(line));
    RowTable out(1, 6);
    ASSERT_TRUE(run_quietly(6, 1, d.rows(), out.rows()));
    const std::vector<double>& x = out.row(0);
    const double direction = x[5] > x[0] ? 1.0 : -1.0;
    for (int i = 1; i < 6; ++i) {
        EXPECT_GT(direction * (x[i] - x[i - 1]), 0.0) << i;
    }
}

// A dimension the objects do not spread along is written as its middle, not as rounding noise
// stretched to the unit range.
TEST(RunNonMetricMds, ADimensionWithoutSpreadSitsInTheMiddle) {
    // One object in two dimensions has no spread in either dimension, so both rows are 0.5.
    RowTable one(1, 1);
    RowTable single(2, 1, -1.0);
    ASSERT_TRUE(run_quietly(1, 2, one.rows(), single.rows()));
    EXPECT_EQ(single.row(0), std::vector<double>{0.5});
    EXPECT_EQ(single.row(1), std::vector<double>{0.5});

    // Two objects at distance 3 spread along the first dimension only. That dimension becomes 0
    // and 1 in either order, and the second becomes 0.5 for both.
    RowTable two(2, 2, 3.0);
    two.rows()[0][0] = two.rows()[1][1] = 0.0;
    RowTable pair(2, 2, -1.0);
    ASSERT_TRUE(run_quietly(2, 2, two.rows(), pair.rows()));
    EXPECT_EQ(pair.row(0)[0] + pair.row(0)[1], 1.0);
    EXPECT_EQ(std::fabs(pair.row(0)[0] - pair.row(0)[1]), 1.0);
    EXPECT_EQ(pair.row(1), (std::vector<double>{0.5, 0.5}));
}

// Each case must return false and leave row 0 of the output at -1. The cases are a NaN or infinite
// cell, 1e200 whose square overflows, zero objects, and zero dimensions. The bad cell sits at
// (2,1) of a table that is otherwise all 1.
TEST(RunNonMetricMds, UnusableInputWritesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        int n;
        int dim;
        double cell; // written at (2, 1)
    };
    const Case cases[] = {
        {"not a number", 3, 2, nan},       {"infinite", 3, 2, inf},
        {"squares overflow", 3, 2, 1e200}, {"no objects", 0, 2, 1.0},
        {"no dimensions", 3, 0, 1.0},
    };
    for (const Case& c : cases) {
        RowTable d(3, 3, 1.0);
        d.rows()[2][1] = c.cell;
        RowTable out(2, 3, -1.0);
        EXPECT_FALSE(run_quietly(c.n, c.dim, d.rows(), out.rows())) << c.name;
        EXPECT_EQ(out.row(0), std::vector<double>(3, -1.0)) << c.name;
    }
}
