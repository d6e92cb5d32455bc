/*
 * Tests for the principal components code. correlation_matrix standardises the data in place and
 * fills the correlation table. householder_tridiagonal followed by tridiagonal_ql yields
 * eigenvalues and orthonormal eigenvector columns. pca_project and pca_project_axis write one row
 * per component across the items, with a maximum and minimum per component; the axis variant also
 * returns the first direction. Table wraps pca_table_new and pca_table_free. Unusable input must
 * leave the outputs and the data untouched.
 */
#include "layout/PrincipalComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

// A 0-based table of the module, filled from rows.
class Table {
public:
    // Copying is deleted so that each table is freed by pca_table_free exactly once, given its row
    // count.
    Table(int rows, int columns) : rows_(rows), columns_(columns) {
        cells_ = pca_table_new(rows, columns);
    }
    // rows must not be empty, because rows[0] sets the column count.
    explicit Table(const Rows& rows)
        : Table(static_cast<int>(rows.size()), static_cast<int>(rows[0].size())) {
        for (int i = 0; i < rows_; ++i) {
            for (int j = 0; j < columns_; ++j) {
                cells_[i][j] = rows[i][j];
            }
        }
    }
    ~Table() { pca_table_free(cells_, rows_); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    double** cells() const { return cells_; }
    double column_sum_of_squares(int j) const {
        double sum = 0.0;
        for (int i = 0; i < rows_; ++i) {
            sum += cells_[i][j] * cells_[i][j];
        }
        return sum;
    }

private:
    int rows_;
    int columns_;
    double** cells_;
};

// (x, y, x + y): the third column lies in the plane of the first two.
Rows points_on_a_plane() {
    return {{0, 0, 0}, {1, 0, 1}, {0, 2, 2}, {3, 1, 4}, {-1, 2, 1}, {2, -2, 0}};
}

} // namespace

TEST(PrincipalComponents, PointsOnALineHaveOneComponent) {
    // Points on y = 2x + 1, so the two standardised columns are equal and the axis is ±(√½, √½).
    // With x from 0 to 4, each standardised column is (i-2)/√10. Projected onto the axis this
    // gives 2·√½·(i-2)/√10 = (i-2)/√5, a range of 4/√5. The second component is zero.
    Table data(Rows{{0, 1}, {1, 3}, {2, 5}, {3, 7}, {4, 9}});
    Table out(2, 5);
    double max[2], min[2], axis[2];
    ASSERT_TRUE(pca_project_axis(5, 2, data.cells(), 2, out.cells(), max, min, axis));

    const double h = std::sqrt(0.5);
    const double sign = axis[0] > 0 ? 1.0 : -1.0;
    EXPECT_NEAR(axis[0], sign * h, 1e-12);
    EXPECT_NEAR(axis[1], sign * h, 1e-12);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(out.cells()[0][i], sign * (i - 2) / std::sqrt(5.0), 1e-12) << i;
        EXPECT_NEAR(out.cells()[1][i], 0.0, 1e-12) << i;
    }
    EXPECT_NEAR(max[0] - min[0], 4 / std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(max[1] - min[1], 0.0, 1e-12);
}

TEST(PrincipalComponents, PlaneInThreeDimensionsHasAZeroEigenvalue) {
    Table data(points_on_a_plane());
    Table correlation(3, 3);
    correlation_matrix(data.cells(), 6, 3, correlation.cells());
    Table vectors(3, 3);
    for (int p = 0; p < 3; ++p) {
        // After correlation_matrix every data column has a sum of squares of 1, so the correlation
        // table is the product of the standardised data's transpose with itself.
        EXPECT_NEAR(data.column_sum_of_squares(p), 1.0, 1e-12);
        for (int q = 0; q < 3; ++q) {
            vectors.cells()[p][q] = correlation.cells()[p][q];
        }
    }
    // d receives the eigenvalues and e is off-diagonal workspace. vectors starts as a copy of the
    // correlation table and ends with one eigenvector per column. The loop checks C·v = λ·v and
    // orthonormality.
    double d[3], e[3];
    householder_tridiagonal(vectors.cells(), 3, d, e);
    ASSERT_TRUE(tridiagonal_ql(d, e, 3, vectors.cells()));

    int flat = -1;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < 1e-12) {
            flat = k;
        }
        for (int p = 0; p < 3; ++p) {
            double cv = 0.0;
            for (int q = 0; q < 3; ++q) {
                cv += correlation.cells()[p][q] * vectors.cells()[q][k];
            }
            EXPECT_NEAR(cv, d[k] * vectors.cells()[p][k], 1e-12);
        }
        for (int l = 0; l < 3; ++l) {
            double dot = 0.0;
            for (int p = 0; p < 3; ++p) {
                dot += vectors.cells()[p][k] * vectors.cells()[p][l];
            }
            EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, 1e-12);
        }
    }
    ASSERT_GE(flat, 0);
    // The trace of a three-column correlation table is 3, so the eigenvalues sum to 3. The third
    // column is the sum of the first two, so one eigenvalue is zero.
    EXPECT_NEAR(d[0] + d[1] + d[2], 3.0, 1e-12);

    // The projection keeps the total variance, and the flat direction carries none of it.
    Table again(points_on_a_plane());
    Table out(3, 6);
    double max[3], min[3];
    ASSERT_TRUE(pca_project(6, 3, again.cells(), 3, out.cells(), max, min));
    double total = 0.0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 6; ++i) {
            total += out.cells()[j][i] * out.cells()[j][i];
            EXPECT_LE(out.cells()[j][i], max[j]);
            EXPECT_GE(out.cells()[j][i], min[j]);
        }
    }
    // Projecting onto an orthonormal basis keeps the total sum of squares of the standardised
    // data, which is 3.
    EXPECT_NEAR(total, 3.0, 1e-12);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(out.cells()[2][i], 0.0, 1e-12); // the smallest eigenvalue comes last
    }
}

TEST(PrincipalComponents, ComponentsComeInOrderOfTheirVariance) {
    // Random correlated tables: each column mixes a few shared factors with noise.
    std::mt19937 random(15);
    std::normal_distribution<double> normal;
    constexpr int kItems = 40, kDims = 6;
    for (int table = 0; table < 500; ++table) {
        Rows rows(kItems, std::vector<double>(kDims));
        double weights[kDims][3];
        for (auto& column : weights) {
            for (double& w : column) {
                w = normal(random);
            }
        }
        for (auto& row : rows) {
            const double factors[3] = {normal(random), normal(random), normal(random)};
            for (int j = 0; j < kDims; ++j) {
                row[j] = 0.3 * normal(random);
                for (int f = 0; f < 3; ++f) {
                    row[j] += weights[j][f] * factors[f];
                }
            }
        }
        Table data(rows);
        Table out(kDims, kItems);
        double max[kDims], min[kDims], axis[kDims];
        ASSERT_TRUE(
            pca_project_axis(kItems, kDims, data.cells(), kDims, out.cells(), max, min, axis));
        double variance[kDims] = {};
        for (int j = 0; j < kDims; ++j) {
            for (int i = 0; i < kItems; ++i) {
                variance[j] += out.cells()[j][i] * out.cells()[j][i];
            }
        }
        for (int j = 1; j < kDims; ++j) {
            ASSERT_GE(variance[j - 1], variance[j] - 1e-12)
                << "table " << table << ", component " << j;
        }
        // The axis is the first component's direction.
        for (int i = 0; i < kItems; ++i) {
            double along = 0.0;
            for (int k = 0; k < kDims; ++k) {
                along += data.cells()[i][k] * axis[k];
            }
            // The call standardised data.cells() in place, so this dot product uses the same
            // values that were projected.
            ASSERT_NEAR(along, out.cells()[0][i], 1e-9);
        }
    }
}

TEST(PrincipalComponents, ConstantColumnIsUncorrelated) {
    // The constant column becomes all zeros after centring. Its correlations are 0, yet its
    // diagonal is still 1.
    Table data(Rows{{1, 7, 2}, {2, 7, 1}, {4, 7, 5}, {3, 7, 3}});
    Table out(3, 3);
    correlation_matrix(data.cells(), 4, 3, out.cells());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(data.cells()[i][1], 0.0);
    }
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(out.cells()[j][j], 1.0);
        if (j != 1) {
            EXPECT_EQ(out.cells()[1][j], 0.0);
            EXPECT_EQ(out.cells()[j][1], 0.0);
        }
    }
    // Column 0 deviates from its mean by -1.5, -0.5, 1.5, 0.5 (sum of squares 5). Column 2
    // deviates by -0.75, -1.75, 2.25, 0.25 (sum of squares 8.75). The cross products sum to 5.5.
    EXPECT_NEAR(out.cells()[0][2], 5.5 / std::sqrt(5 * 8.75), 1e-12); // 1 2 4 3 and 2 1 5 3
}

TEST(PrincipalComponents, UnusableInputWritesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Rows rows;
        int items;
        int components;
    };
    // The cases are a NaN cell, an infinite cell, 3 components from 2 columns, -1 components, and
    // 0 items. In each, the outputs, max, min and the data itself must keep their values.
    const Case cases[] = {
        {{{1, 2}, {nan, 3}}, 2, 1}, {{{1, 2}, {3, std::numeric_limits<double>::infinity()}}, 2, 1},
        {{{1, 2}, {3, 5}}, 2, 3},   {{{1, 2}, {3, 5}}, 2, -1},
        {{{1, 2}, {3, 5}}, 0, 1},
    };
    for (const Case& c : cases) {
        Table data(c.rows);
        Table out(3, 2);
        out.cells()[0][0] = 42.0;
        double max[3] = {42.0}, min[3] = {42.0};
        EXPECT_FALSE(pca_project(c.items, 2, data.cells(), c.components, out.cells(), max, min));
        EXPECT_EQ(out.cells()[0][0], 42.0);
        EXPECT_EQ(max[0], 42.0);
        EXPECT_EQ(min[0], 42.0);
        EXPECT_EQ(data.cells()[0][1], 2.0); // not standardised
    }
}

TEST(PrincipalComponents, QlGivesUpWhenItCannotConverge) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Table z(2, 2);
    double d[2] = {1, 2};
    double e[2] = {0, nan};
    // A NaN off-diagonal value must make the routine report failure instead of returning
    // eigenvalues.
    EXPECT_FALSE(tridiagonal_ql(d, e, 2, z.cells()));
}
