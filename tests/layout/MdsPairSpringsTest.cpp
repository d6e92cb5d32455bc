#include "layout/MdsPairSprings.h"
#include "MdsTestSupport.h"
#include "basic/UnitRandom.h"
#include "layout/MdsClassicalStart.h"
#include "layout/MdsLayout.h"
#include "layout/MdsMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::vector<double>>;

Points random_points(int n, int dims, double spread = 1.0) {
    Points points(n, std::vector<double>(dims));
    for (auto& point : points) {
        for (double& x : point) {
            x = spread * UnitRandom();
        }
    }
    return points;
}

// Gaussian-like blobs: points around a few random centres in many dimensions.
Points blobs(int n, int dims, int count) {
    Points centres = random_points(count, dims, 10.0);
    Points points(n, std::vector<double>(dims));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < dims; ++k) {
            points[i][k] = centres[i % count][k] + UnitRandom() + UnitRandom() + UnitRandom();
        }
    }
    return points;
}

double distance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        sum += (a[k] - b[k]) * (a[k] - b[k]);
    }
    return std::sqrt(sum);
}

DistanceMatrix distances_of(const Points& points) {
    DistanceMatrix matrix(static_cast<int>(points.size()));
    for (int i = 0; i < matrix.size(); ++i) {
        for (int j = 0; j < i; ++j) {
            matrix.set(i, j, distance(points[i], points[j]));
        }
    }
    return matrix;
}

// Stress-1 of the layout's distances after the scaling that suits them best.
double scaled_stress(DistanceMatrix& matrix, const Points& layout) {
    double cross = 0, shown_squares = 0, given_squares = 0;
    for (int i = 1; i < matrix.size(); ++i) {
        for (int j = 0; j < i; ++j) {
            double given = matrix.rows()[i][j], shown = distance(layout[i], layout[j]);
            cross += given * shown;
            shown_squares += shown * shown;
            given_squares += given * given;
        }
    }
    return std::sqrt(std::max(0.0, 1 - cross * cross / (shown_squares * given_squares)));
}

Points mds_output(DistanceMatrix& matrix, int bonds, int iterations) {
    const int n = matrix.size();
    std::vector<double> x(n), y(n);
    double* out[] = {x.data(), y.data()};
    EXPECT_EQ(mds_layout(n, 1, matrix.rows(), 2, out, bonds, iterations, 0), MDS_LAYOUT_OK);
    Points layout(n);
    for (int i = 0; i < n; ++i) {
        layout[i] = {x[i], y[i]};
    }
    return layout;
}

// Start positions in a table of their own, released with it.
struct StartTable {
    explicit StartTable(long n) : table(table_new(2, static_cast<int>(n), MDS_TABLE_DOUBLE)) {}
    ~StartTable() { table_free(table); }
    StartTable(const StartTable&) = delete;
    StartTable& operator=(const StartTable&) = delete;
    double** rows() const { return table->double_rows; }
    MdsTable* table;
};

Points rows_of(const MdsTable* table) {
    Points rows(table->rows);
    for (int i = 0; i < table->rows; ++i) {
        rows[i].assign(table->double_rows[i], table->double_rows[i] + table->columns);
    }
    return rows;
}

// The share of each point's k nearest in the layout that are among its k nearest by given
// distance, over all points.
double neighbours_kept(DistanceMatrix& matrix, const Points& layout, int k) {
    const int n = matrix.size();
    auto nearest = [&](int i, auto distance) {
        std::vector<std::pair<double, int>> others;
        for (int j = 0; j < n; ++j) {
            if (j != i) {
                others.emplace_back(distance(i, j), j);
            }
        }
        std::partial_sort(others.begin(), others.begin() + k, others.end());
        std::vector<int> ids;
        for (int m = 0; m < k; ++m) {
            ids.push_back(others[m].second);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    long kept = 0;
    for (int i = 0; i < n; ++i) {
        std::vector<int> given = nearest(
            i, [&](int a, int b) { return a > b ? matrix.rows()[a][b] : matrix.rows()[b][a]; });
        std::vector<int> shown =
            nearest(i, [&](int a, int b) { return distance(layout[a], layout[b]); });
        std::vector<int> both;
        std::set_intersection(given.begin(), given.end(), shown.begin(), shown.end(),
                              std::back_inserter(both));
        kept += static_cast<long>(both.size());
    }
    return static_cast<double>(kept) / (static_cast<double>(n) * k);
}

} // namespace

TEST(NearBonds, EachPointHoldsItsNearestPartnersNearestFirst) {
    SeedUnitRandom(31);
    for (auto [n, bonds] : {std::pair{60, 12}, {5, 20}, {9, 3}}) {
        SCOPED_TRACE(testing::Message() << n << " points, " << bonds << " bonds");
        DistanceMatrix matrix = distances_of(random_points(n, 3));
        const int expected = std::min(std::max(1, bonds / 2), n - 1);
        ASSERT_EQ(near_bond_count(n, bonds), expected);
        BondSweeps near(n, expected);
        ASSERT_EQ(near_bonds_of_all_pairs(LowerTriangleDistances(n, matrix.rows()), near), 1);
        for (int i = 0; i < n; ++i) {
            std::vector<std::pair<double, long>> all;
            for (int j = 0; j < n; ++j) {
                if (j != i) {
                    all.emplace_back(matrix.rows()[i][j], j);
                }
            }
            std::sort(all.begin(), all.end());
            for (int k = 0; k < expected; ++k) {
                EXPECT_EQ(near.partner[i * expected + k], all[k].second) << i << " " << k;
                EXPECT_EQ(near.given[i * expected + k], static_cast<float>(all[k].first));
            }
        }
    }
}

// Points of a plane come back at their own distances, with every point a pivot and with
// pivots only; collinear points get a second coordinate that is tiny but finite.
TEST(ClassicalStart, RecoversPlanarPointsAndKeepsAFlatDimensionFinite) {
    SeedUnitRandom(32);
    for (int n : {30, 300}) {
        SCOPED_TRACE(n);
        Points points = random_points(n, 2);
        DistanceMatrix matrix = distances_of(points);
        StartTable start(n);
        MdsPairRandom random(7);
        ASSERT_EQ(
            classical_start(LowerTriangleDistances(n, matrix.rows()), 2, start.rows(), random), 1);
        Points placed = rows_of(start.table);
        for (int i = 1; i < n; ++i) {
            for (int j = 0; j < i; ++j) {
                ASSERT_NEAR(distance(placed[i], placed[j]), matrix.rows()[i][j], 1e-6);
            }
        }
    }
    Points line(20);
    for (int i = 0; i < 20; ++i) {
        line[i] = {0.1 * i * i};
    }
    DistanceMatrix matrix = distances_of(line);
    StartTable start(20);
    MdsPairRandom random(8);
    ASSERT_EQ(classical_start(LowerTriangleDistances(20, matrix.rows()), 2, start.rows(), random),
              1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(std::fabs(start.rows()[i][0] - start.rows()[0][0]), line[i][0], 1e-9);
        EXPECT_TRUE(std::isfinite(start.rows()[i][1]));
        EXPECT_LT(std::fabs(start.rows()[i][1]), 0.1);
    }
}

TEST(PairSprings, PassesLowerTheStressOfTheClassicalStart) {
    SeedUnitRandom(33);
    DistanceMatrix matrix = distances_of(blobs(400, 10, 6));
    const LowerTriangleDistances distances(400, matrix.rows());
    StartTable positions(400);
    MdsPairRandom random(9);
    ASSERT_EQ(classical_start(distances, 2, positions.rows(), random), 1);
    const double start = scaled_stress(matrix, rows_of(positions.table));
    BondSweeps near(400, near_bond_count(400, 50));
    ASSERT_EQ(near_bonds_of_all_pairs(distances, near), 1);
    ASSERT_EQ(pair_spring_passes(distances, near, 50, 100, 2, positions.rows(), random, {}),
              MDS_LAYOUT_OK);
    const double end = scaled_stress(matrix, rows_of(positions.table));
    EXPECT_LT(end, start - 0.01) << start;

    // Stopped after its first pass, the positions are the start's.
    Points before = rows_of(positions.table);
    int told = 0;
    EXPECT_EQ(pair_spring_passes(distances, near, 50, 100, 2, positions.rows(), random,
                                 [&told](double) { return ++told < 1; }),
              MDS_LAYOUT_CANCELLED);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(rows_of(positions.table), before);
}

// The plane's passes pull two bonds at a time; a third coordinate held at 0 takes the
// passes one bond at a time through the same arithmetic, so both must give the same plane bit
// for bit, also with an odd count and with points that start on top of each other.
TEST(PairSprings, ThePlaneComesOutAsFromOneBondAfterTheOther) {
    SeedUnitRandom(21);
    const int n = 301;
    DistanceMatrix matrix = distances_of(blobs(n, 6, 4));
    const LowerTriangleDistances distances(n, matrix.rows());
    BondSweeps near(n, near_bond_count(n, 20));
    ASSERT_EQ(near_bonds_of_all_pairs(distances, near), 1);
    std::vector<double> flat(2 * n), deep(3 * n, 0.0);
    std::vector<double*> flatRows(n), deepRows(n);
    for (int i = 0; i < n; ++i) {
        flat[2 * i] = deep[3 * i] = UnitRandom();
        flat[2 * i + 1] = deep[3 * i + 1] = i % 50 == 1 ? flat[2 * i - 1] : UnitRandom();
        if (i % 50 == 1) {
            flat[2 * i] = deep[3 * i] = flat[2 * i - 2];
        }
        flatRows[i] = &flat[2 * i];
        deepRows[i] = &deep[3 * i];
    }
    MdsPairRandom flatRandom(4), deepRandom(4);
    ASSERT_EQ(pair_spring_passes(distances, near, 20, 30, 2, flatRows.data(), flatRandom, {}),
              MDS_LAYOUT_OK);
    ASSERT_EQ(pair_spring_passes(distances, near, 20, 30, 3, deepRows.data(), deepRandom, {}),
              MDS_LAYOUT_OK);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(flat[2 * i], deep[3 * i]) << i;
        ASSERT_EQ(flat[2 * i + 1], deep[3 * i + 1]) << i;
        ASSERT_EQ(deep[3 * i + 2], 0.0) << i;
    }
}

// Points of the unit square can be laid out with no stress at all; a layout that folds
// or tears them shows stress far above a few hundredths.
TEST(PairSprings, PlanarDataComeOutUnfoldedAtEveryBudgetTheProgramUses) {
    for (int seed = 1; seed <= 3; ++seed) {
        SeedUnitRandom(340 + seed);
        DistanceMatrix matrix = distances_of(random_points(300, 2));
        for (auto [bonds, iterations] : {std::pair{50, 200}, {40, 40}, {30, 100}, {20, 20}}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << bonds << " bonds, "
                                            << iterations << " iterations");
            EXPECT_LT(scaled_stress(matrix, mds_output(matrix, bonds, iterations)), 0.05);
        }
    }
}

// Clusters in 50 dimensions whose points spread about as widely as the clusters lie apart: a
// plane cannot keep their distances, and a layout that only lowers the stress mixes the
// neighbourhoods. The near bonds' pulls keep several times as many of each point's nearest
// partners nearest.
TEST(PairSprings, NeighboursStayNeighboursInHighDimensionalClusters) {
    SeedUnitRandom(35);
    const Points centres = random_points(10, 50, 3.0);
    Points points(500, std::vector<double>(50));
    for (int i = 0; i < 500; ++i) {
        for (int k = 0; k < 50; ++k) {
            points[i][k] = centres[i % 10][k] + UnitRandom() + UnitRandom() + UnitRandom();
        }
    }
    DistanceMatrix matrix = distances_of(points);
    // Springs that pull every bond to its given length keep fewer than one in ten.
    EXPECT_GT(neighbours_kept(matrix, mds_output(matrix, 50, 200), 10), 0.2);
}

// Points that are not alike but end up side by side in the layout: the passes that push them out
// keep more of each point's nearest partners nearest than the same passes that leave them, from
// the same start, at about the same stress.
TEST(PairSprings, IntrudersPushedOutLeaveMoreNeighboursNearest) {
    SeedUnitRandom(36);
    const int n = 600;
    const Points centres = random_points(12, 30, 2.0);
    Points points(n, std::vector<double>(30));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 30; ++k) {
            points[i][k] = centres[i % 12][k] + UnitRandom() + UnitRandom() + UnitRandom();
        }
    }
    DistanceMatrix matrix = distances_of(points);
    const LowerTriangleDistances distances(n, matrix.rows());
    BondSweeps near(n, near_bond_count(n, 50));
    ASSERT_EQ(near_bonds_of_all_pairs(distances, near), 1);
    const Points start = random_points(n, 2);
    auto laid_out = [&](Intruders intruders) {
        Points layout = start;
        std::vector<double*> rows;
        for (auto& row : layout) {
            rows.push_back(row.data());
        }
        MdsPairRandom random(5);
        EXPECT_EQ(pair_spring_passes(distances, near, 50, 200, 2, rows.data(), random, {}, 1.0,
                                     intruders),
                  MDS_LAYOUT_OK);
        return layout;
    };
    const Points pushed = laid_out(Intruders::PushedOut), left = laid_out(Intruders::Left);
    const double keptPushed = neighbours_kept(matrix, pushed, 10),
                 keptLeft = neighbours_kept(matrix, left, 10);
    EXPECT_GT(keptPushed, keptLeft + 0.03);
    EXPECT_LT(scaled_stress(matrix, pushed), scaled_stress(matrix, left) + 0.01);
}
