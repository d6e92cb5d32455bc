/*
 * Checks how the MDS bonds are built. A point's bonds are read from an `MdsDb`'s partner and
 * distance rows, up to its bond count. `insert_bond_sorted` keeps the slots lo..hi of one row
 * ordered by a comparator, `bond_nearer` for the near half and `bond_farther` for the far half.
 * `reference_bonds` writes out the four offers made for every pair over that insert, and
 * `matrix_bonded_db` must match it on hand-traced, random and tied matrices. Further tests cover
 * pair statistics, agreement between building bonds from data and from the matrix, and attractor
 * selection.
 */
#include "layout/MdsBonds.h"
#include "MdsTestSupport.h"
#include "basic/UnitRandom.h"
#include "layout/MdsDistance.h"
#include "layout/MdsLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using Bond = std::pair<long, double>; // partner, distance
using BondRows = std::vector<std::vector<Bond>>;

// Bonds are copied in slot order, so comparing rows checks their order as well as their content.
BondRows bonds_of(const MdsDb* db) {
    BondRows rows(db->num_points);
    for (long i = 0; i < db->num_points; ++i) {
        for (int k = 0; k < db->points[i].bond_count; ++k) {
            rows[i].emplace_back(db->bond_partners->long_rows[i][k],
                                 db->bond_distances->double_rows[i][k]);
        }
    }
    return rows;
}

struct MatrixBonds {
    BondRows rows;
    MdsPairStats stats;
};

MatrixBonds matrix_bonds(DistanceMatrix& matrix, int bonds) {
    MdsDb* db = matrix_bonded_db(matrix, bonds, 0);
    // The db is deleted just below, so the rows and stats are copied out of it first.
    MatrixBonds result{bonds_of(db), db->stats};
    mds_db_delete(db);
    return result;
}

// The bond building written out plainly over the public insert, as a reference for the
// engine's own loop.
BondRows reference_bonds(DistanceMatrix& matrix, int b, long* unplaced) {
    // The near half holds slots 0..h and the far half h..b; with b = 5 that is two near slots and
    // three far ones.
    int n = matrix.size(), h = b / 2;
    std::vector<std::vector<double>> distances(n, std::vector<double>(b));
    std::vector<std::vector<long>> partners(n, std::vector<long>(b));
    std::vector<int> counts(n, 0);
    // `nearHalf` selects both the slice and the comparator. The evicted outputs receive the bond
    // pushed out of a full half, or keep -1 when nothing was pushed out.
    auto offer = [&](int row, int partner, double d, bool nearHalf, double* evictedD,
                     int* evictedP) {
        return insert_bond_sorted(distances[row].data(), partners[row].data(), nearHalf ? 0 : h,
                                  nearHalf ? h : b, partner, d, &counts[row], evictedD, evictedP,
                                  nearHalf ? bond_nearer : bond_farther);
    };
    *unplaced = 0;
    // Pairs are visited row by row with j < i, and this order decides which of two equal distances
    // comes first.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            double d = matrix.rows()[i][j], ed = 0;
            int e = -1;
            // Offers go to i's near half, then i's far half, then j's near half, then j's far
            // half. A bond pushed out of either of i's halves moves into the same half of its own
            // partner, e. A bond pushed out of j's near half drops into j's far half. Anything
            // pushed out by those moves is dropped.
            if (offer(i, j, d, true, &ed, &e)) {
                if (e >= 0) {
                    offer(e, i, ed, true, nullptr, nullptr);
                }
            } else if (offer(i, j, d, false, &ed, &e)) {
                if (e >= 0) {
                    offer(e, i, ed, false, nullptr, nullptr);
                }
            } else if (offer(j, i, d, true, &ed, &e)) {
                if (e >= 0) {
                    offer(j, e, ed, false, nullptr, nullptr);
                }
            } else if (!offer(j, i, d, false, nullptr, nullptr)) {
                // A pair is counted as unplaced only when all four offers refuse it.
                ++*unplaced;
            }
        }
    }
    // `counts` covers the filled slots of both halves from the front, so only that many slots are
    // copied.
    BondRows rows(n);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < counts[i]; ++k) {
            rows[i].emplace_back(partners[i][k], distances[i][k]);
        }
    }
    return rows;
}

// Only the lower triangle is set, with Euclidean distances between random points in dims
// dimensions.
DistanceMatrix random_points_matrix(int n, int dims) {
    std::vector<std::vector<double>> points(n, std::vector<double>(dims));
    for (auto& point : points) {
        for (double& x : point) {
            x = UnitRandom();
        }
    }
    DistanceMatrix matrix(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            double sum = 0;
            for (int k = 0; k < dims; ++k) {
                sum += (points[i][k] - points[j][k]) * (points[i][k] - points[j][k]);
            }
            matrix.set(i, j, std::sqrt(sum));
        }
    }
    return matrix;
}

} // namespace

TEST(InsertBondSorted, KeepsTheHalfOrderedAndReportsWhatFallsOut) {
    struct Case {
        const char* what;
        std::vector<double> row;
        int lo, hi, count;
        double d;
        bool nearer;
        int placed;
        std::vector<double> after;
        int count_after;
        double evicted; // 0: nothing pushed out
    };
    // The halves behave as follows. A full near half of {1,3} takes 2 and pushes out 3, while an
    // equal 3 is refused. The far half is ordered farthest first, so {9,5} takes 7 and pushes out
    // 5. The last case shows that a far-half insert lands right after the filled slots (index 1)
    // when the near half is short.
    const Case cases[] = {
        {"empty half", {0, 0, 0, 0}, 0, 2, 0, 5, true, 1, {5, 0, 0, 0}, 1, 0},
        {"into free slot", {1, 3, 0, 0}, 0, 4, 2, 2, true, 1, {1, 2, 3, 0}, 3, 0},
        {"equal goes behind", {1, 2, 2, 0}, 0, 4, 3, 2, true, 1, {1, 2, 2, 2}, 4, 0},
        {"full, pushes last out", {1, 3, 9, 9}, 0, 2, 4, 2, true, 1, {1, 2, 9, 9}, 4, 3},
        {"full, not nearer", {1, 3, 9, 9}, 0, 2, 4, 3, true, 0, {1, 3, 9, 9}, 4, 0},
        {"far half, farther", {1, 3, 9, 5}, 2, 4, 4, 7, false, 1, {1, 3, 9, 7}, 4, 5},
        {"far half while near half is short",
         {1, 0, 0, 0},
         2,
         4,
         1,
         7,
         false,
         1,
         {1, 7, 0, 0},
         2,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> row = c.row;
        std::vector<long> partners = {10, 11, 12, 13};
        int count = c.count, evictedPartner = -1;
        double evicted = 0;
        int placed =
            insert_bond_sorted(row.data(), partners.data(), c.lo, c.hi, 99, c.d, &count, &evicted,
                               &evictedPartner, c.nearer ? bond_nearer : bond_farther);
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(row, c.after);
        EXPECT_EQ(count, c.count_after);
        EXPECT_EQ(evicted, c.evicted);
        // An evicted partner must be reported exactly when an evicted distance is, and no table
        // distance that gets evicted is 0.
        EXPECT_EQ(evictedPartner >= 0, c.evicted != 0);
    }
}

TEST(InsertBondSorted, EqualDistanceLandsBehindTheBondsAlreadyThere) {
    double row[3] = {2, 2, 0};
    long partners[3] = {7, 8, 0};
    int count = 2;
    // With room in the row, null eviction pointers are accepted.
    insert_bond_sorted(row, partners, 0, 3, 9, 2, &count, nullptr, nullptr, bond_nearer);
    EXPECT_EQ(partners[0], 7);
    EXPECT_EQ(partners[1], 8);
    EXPECT_EQ(partners[2], 9);
}

// A NaN on either side counts as nearer and never as farther, so a NaN distance always competes
// for the near half.
TEST(BondOrder, NearerTakesWhatIsNotANumber) {
    EXPECT_EQ(bond_nearer(1, 2), 1);
    EXPECT_EQ(bond_nearer(2, 2), 0);
    EXPECT_EQ(bond_nearer(NAN, 2), 1);
    EXPECT_EQ(bond_nearer(2, NAN), 1);
    EXPECT_EQ(bond_farther(3, 2), 1);
    EXPECT_EQ(bond_farther(2, 2), 0);
    EXPECT_EQ(bond_farther(NAN, 2), 0);
}

// The tables below were traced by hand through the four offers of every pair.
TEST(BondsFromMatrix, GoldenTablesOfTinyMatrices) {
    struct Case {
        const char* what;
        int n, bonds;
        std::vector<double> triangle; // d10, d20, d21, ...
        BondRows expected;
        long unplaced;
    };
    // In the first case h = 1. The pair of points 3 and 1 at distance 2 beats point 3's near bond
    // to point 0 at distance 3, which then moves into point 0's empty near half as (3, 3). The
    // pair of points 3 and 2 at distance 6 then goes to point 3's far half.
    const Case cases[] = {
        {"a near bond pushed out moves to its partner",
         4,
         2,
         {4, 1, 5, 3, 2, 6},
         {{{3, 3}}, {{0, 4}}, {{0, 1}, {1, 5}}, {{1, 2}, {2, 6}}},
         0},
        {"pushed-out bonds travel on, or are dropped when the partner is full",
         5,
         2,
         {2, 3, 1, 5, 4, 2.5, 1.5, 6, 0.5, 7},
         {{{4, 1.5}}, {{0, 2}, {4, 6}}, {{1, 1}}, {{2, 2.5}}, {{2, 0.5}, {3, 7}}},
         0},
        {"a pair between both halves of both points finds no slot",
         4,
         2,
         {1, 2, 8, 1, 9, 5},
         {{}, {{0, 1}}, {{0, 2}, {1, 8}}, {{0, 1}, {1, 9}}},
         1},
        {"the earlier point takes the pair into its near half",
         4,
         2,
         {1, 2, 8, 1, 9, 1.5},
         {{}, {{0, 1}}, {{3, 1.5}, {1, 8}}, {{0, 1}, {1, 9}}},
         0},
        {"odd count: near half of two, far half of three",
         4,
         5,
         {4, 1, 5, 3, 2, 6},
         {{}, {{0, 4}}, {{0, 1}, {1, 5}}, {{1, 2}, {0, 3}, {2, 6}}},
         0},
        {"n = 2: the later point holds the bond", 2, 2, {3}, {{}, {{0, 3}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DistanceMatrix matrix = DistanceMatrix::lower(c.n, c.triangle);
        MatrixBonds result = matrix_bonds(matrix, c.bonds);
        EXPECT_EQ(result.rows, c.expected);
        EXPECT_EQ(result.stats.unplaced_count, c.unplaced);
    }
}

TEST(BondsFromMatrix, PairStatisticsCoverEveryPair) {
    DistanceMatrix matrix = DistanceMatrix::lower(4, {4, 1, 5, 3, 2, 6});
    MdsPairStats stats = matrix_bonds(matrix, 2).stats;
    // Four points give six pairs; 4 + 1 + 5 + 3 + 2 + 6 = 21, and 21 / 6 = 3.5.
    EXPECT_EQ(stats.pair_count, 6);
    EXPECT_DOUBLE_EQ(stats.sum, 21);
    EXPECT_DOUBLE_EQ(stats.minimum, 1);
    EXPECT_DOUBLE_EQ(stats.maximum, 6);
    EXPECT_DOUBLE_EQ(stats.mean, 3.5);
}

TEST(BondsFromMatrix, EnoughSlotsPlaceEveryPairOnce) {
    SeedUnitRandom(5);
    DistanceMatrix matrix = random_points_matrix(7, 3);
    // 14 slots give each point 7 near slots, more than its 6 partners, so no pair is unplaced and
    // each pair sits in exactly one of its two rows.
    MatrixBonds result = matrix_bonds(matrix, 2 * 6 + 2);
    EXPECT_EQ(result.stats.unplaced_count, 0);
    std::vector<std::vector<int>> seen(7, std::vector<int>(7, 0));
    for (int i = 0; i < 7; ++i) {
        for (const Bond& bond : result.rows[i]) {
            // Each pair is keyed as (min, max) so that it is counted once whichever row holds it.
            ++seen[std::min<long>(i, bond.first)][std::max<long>(i, bond.first)];
            EXPECT_DOUBLE_EQ(bond.second, matrix.rows()[i][bond.first]);
        }
    }
    for (int i = 0; i < 7; ++i) {
        for (int j = i + 1; j < 7; ++j) {
            EXPECT_EQ(seen[i][j], 1) << i << "-" << j;
        }
    }
}

TEST(BondsFromMatrix, MatchesThePlainAlgorithmOnRandomMatrices) {
    SeedUnitRandom(11);
    for (int n : {3, 10, 60, 250}) {
        // One bond gives h = 0, an empty near half, so every bond goes through the far halves.
        for (int bonds : {1, 2, 5, 8, 50}) {
            SCOPED_TRACE(testing::Message() << "n " << n << " bonds " << bonds);
            DistanceMatrix matrix = random_points_matrix(n, 2 + n % 3);
            long unplaced = 0;
            BondRows expected = reference_bonds(matrix, bonds, &unplaced);
            MatrixBonds result = matrix_bonds(matrix, bonds);
            EXPECT_EQ(result.rows, expected);
            EXPECT_EQ(result.stats.unplaced_count, unplaced);
        }
    }
}

TEST(BondsFromMatrix, TiedDistancesMatchThePlainAlgorithm) {
    SeedUnitRandom(12);
    DistanceMatrix matrix(40);
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < i; ++j) {
            // Whole numbers from 0 to 3 make many ties, so the rule that an equal distance goes
            // behind must agree as well.
            matrix.set(i, j, static_cast<int>(UnitRandom() * 4)); // few distinct values
        }
    }
    long unplaced = 0;
    BondRows expected = reference_bonds(matrix, 6, &unplaced);
    EXPECT_EQ(matrix_bonds(matrix, 6).rows, expected);
}

TEST(BondsFromData, TheDataRoadBuildsTheMatrixRoadsBonds) {
    SeedUnitRandom(13);
    const int n = 30, dims = 3;
    MdsDb* db = allocated_db(n, dims, 2, 6);
    ASSERT_NE(db, nullptr);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < dims; ++k) {
            db->data->double_rows[i][k] = UnitRandom();
        }
    }
    bonds_from_data(db);
    BondRows from_data = bonds_of(db);

    DistanceMatrix matrix(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            // The same distance function and dimension mask are used, so both ways of building see
            // identical distances.
            matrix.set(i, j,
                       distance_euclidean(db->data->double_rows[i], db->data->double_rows[j],
                                          db->dimension_mask, dims));
        }
    }
    EXPECT_EQ(from_data, matrix_bonds(matrix, 6).rows);
    mds_db_delete(db);
}

TEST(AttractorBonds, NearestAndFarthestEarlierPointThenRandomOnes) {
    SeedUnitRandom(14);
    MdsDb* db = allocated_db(6, 1, 2, 4);
    ASSERT_NE(db, nullptr);
    db->attractor_select_mode = 1;
    // Point 5 (5.5) is nearest to point 2 (4), at 1.5, and farthest from point 0, at 5.5, so those
    // fill its first two slots.
    const double values[] = {0, 10, 4, 9, 1, 5.5};
    for (int i = 0; i < 6; ++i) {
        db->data->double_rows[i][0] = values[i];
    }
    bonds_from_data(db);
    BondRows rows = bonds_of(db);
    EXPECT_TRUE(rows[0].empty());
    EXPECT_EQ(rows[1], (std::vector<Bond>{{0, 10}}));
    EXPECT_EQ(rows[2], (std::vector<Bond>{{0, 4}, {1, 6}}));
    EXPECT_EQ(rows[5][0], Bond(2, 1.5));
    EXPECT_EQ(rows[5][1], Bond(0, 5.5));
    for (int i = 0; i < 6; ++i) {
        // Point i has i earlier points, and at most 4 of them are kept.
        EXPECT_EQ(static_cast<int>(rows[i].size()), std::min(4, i));
        for (size_t k = 2; k < rows[i].size(); ++k) {
            long partner = rows[i][k].first;
            EXPECT_LE(partner, i);
            EXPECT_DOUBLE_EQ(rows[i][k].second, std::fabs(values[i] - values[partner]));
        }
    }
    // The statistics still cover all 6 · 5 / 2 = 15 pairs, even though fewer bonds are kept.
    EXPECT_EQ(db->stats.pair_count, 15);
    mds_db_delete(db);
}
