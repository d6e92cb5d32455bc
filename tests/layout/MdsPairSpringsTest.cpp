#include "layout/MdsPairSprings.h"
#include "MdsTestSupport.h"
#include "basic/UnitRandom.h"
#include "layout/MdsClassicalStart.h"
#include "layout/MdsLayout.h"
#include "layout/MdsMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

Points rows_of(const MdsTable* table) {
    Points rows(table->rows);
    for (int i = 0; i < table->rows; ++i) {
        rows[i].assign(table->double_rows[i], table->double_rows[i] + table->columns);
    }
    return rows;
}

} // namespace

TEST(NearBonds, EachPointHoldsItsNearestPartnersNearestFirst) {
    SeedUnitRandom(31);
    for (auto [n, bonds] : {std::pair{60, 12}, {5, 20}, {9, 3}}) {
        SCOPED_TRACE(testing::Message() << n << " points, " << bonds << " bonds");
        DistanceMatrix matrix = distances_of(random_points(n, 3));
        MdsDb* db = allocated_db(n, 1, 2, bonds);
        ASSERT_NE(db, nullptr);
        near_bonds_both_ends(db, matrix.rows());
        const int expected = std::min(std::max(1, bonds / 2), n - 1);
        for (int i = 0; i < n; ++i) {
            std::vector<std::pair<double, long>> all;
            for (int j = 0; j < n; ++j) {
                if (j != i) {
                    all.emplace_back(matrix.rows()[i][j], j);
                }
            }
            std::sort(all.begin(), all.end());
            ASSERT_EQ(db->points[i].bond_count, expected);
            for (int k = 0; k < expected; ++k) {
                EXPECT_EQ(db->bond_partners->long_rows[i][k], all[k].second) << i << " " << k;
                EXPECT_EQ(db->bond_distances->double_rows[i][k], all[k].first);
            }
        }
        mds_db_delete(db);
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
        MdsDb* db = allocated_db(n, 1, 2);
        MdsPairRandom random(7);
        ASSERT_EQ(classical_start(n, matrix.rows(), 2, db->positions->double_rows, random), 1);
        Points start = rows_of(db->positions);
        for (int i = 1; i < n; ++i) {
            for (int j = 0; j < i; ++j) {
                ASSERT_NEAR(distance(start[i], start[j]), matrix.rows()[i][j], 1e-6);
            }
        }
        mds_db_delete(db);
    }
    Points line(20);
    for (int i = 0; i < 20; ++i) {
        line[i] = {0.1 * i * i};
    }
    DistanceMatrix matrix = distances_of(line);
    MdsDb* db = allocated_db(20, 1, 2);
    MdsPairRandom random(8);
    ASSERT_EQ(classical_start(20, matrix.rows(), 2, db->positions->double_rows, random), 1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(std::fabs(db->positions->double_rows[i][0] - db->positions->double_rows[0][0]),
                    line[i][0], 1e-9);
        EXPECT_TRUE(std::isfinite(db->positions->double_rows[i][1]));
        EXPECT_LT(std::fabs(db->positions->double_rows[i][1]), 0.1);
    }
    mds_db_delete(db);
}

TEST(PairSprings, PassesLowerTheStressOfTheClassicalStart) {
    SeedUnitRandom(33);
    DistanceMatrix matrix = distances_of(blobs(400, 10, 6));
    MdsDb* db = allocated_db(400, 1, 2, 50);
    db->max_iteration = 100;
    MdsPairRandom random(9);
    ASSERT_EQ(classical_start(400, matrix.rows(), 2, db->positions->double_rows, random), 1);
    const double start = scaled_stress(matrix, rows_of(db->positions));
    near_bonds_both_ends(db, matrix.rows());
    pair_spring_passes(db, matrix.rows(), random);
    const double end = scaled_stress(matrix, rows_of(db->positions));
    EXPECT_LT(end, start - 0.01) << start;
    mds_db_delete(db);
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
