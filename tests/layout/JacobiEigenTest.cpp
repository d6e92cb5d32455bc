/*
 * Checks `jacobi_rotate` and `sort_eigenpairs`, which work on one-based arrays from `dmatrix` and
 * `dvector`. `EigenProblem` copies a zero-based matrix into a, fills v and d with -7 so that
 * untouched outputs show, and frees all three in its destructor. `solve` fills d with eigenvalues,
 * the columns of v with eigenvectors and sets the rotation count; `sort` then orders the pairs
 * from the largest value down. The tests check residuals, orthonormality, known spectra, rotation
 * counts, which part of a survives, tie order, refusal of non-finite input and the empty case.
 */
#include "layout/JacobiEigen.h"

#include "basic/UnitRandom.h"
#include "layout/OneBasedArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

// A square matrix indexed from 1, with room for the eigenvalues and eigenvectors.
class EigenProblem {
public:
    // A zero-based copy is kept for the checks, because the solve overwrites the strict upper
    // triangle of a_.
    explicit EigenProblem(const Rows& rows) : n_(static_cast<int>(rows.size())), original_(rows) {
        a_ = dmatrix(1, n_, 1, n_);
        v_ = dmatrix(1, n_, 1, n_);
        d_ = dvector(1, n_);
        for (int p = 1; p <= n_; ++p) {
            for (int q = 1; q <= n_; ++q) {
                a_[p][q] = rows[p - 1][q - 1];
                // The -7 sentinel marks every output cell not yet written; the non-finite test
                // relies on it.
                v_[p][q] = -7.0;
            }
            d_[p] = -7.0;
        }
    }
    // Each array is freed with the same one-based bounds it was allocated with.
    ~EigenProblem() {
        free_dvector(d_, 1, n_);
        free_dmatrix(v_, 1, n_, 1, n_);
        free_dmatrix(a_, 1, n_, 1, n_);
    }
    // The class owns raw arrays, so a copy would free them twice.
    EigenProblem(const EigenProblem&) = delete;
    EigenProblem& operator=(const EigenProblem&) = delete;

    // `rotations_` starts at -1, so a solve that never writes the count can be told apart from one
    // that needed zero rotations.
    bool solve() { return jacobi_rotate(a_, n_, d_, v_, &rotations_); }
    void sort() { sort_eigenpairs(d_, v_, n_); }

    int n() const { return n_; }
    int rotations() const { return rotations_; }
    double value(int k) const { return d_[k]; }
    double eigenvector(int row, int col) const { return v_[row][col]; }
    double** a() const { return a_; }
    double original(int p, int q) const { return original_[p - 1][q - 1]; }

    // The largest deviation from A v = lambda v over all eigenpairs.
    double residual() const {
        // For each column k this compares row p of A times v_k with d_k times v_pk, using the
        // saved original because a_ is partly overwritten.
        double worst = 0.0;
        for (int k = 1; k <= n_; ++k) {
            for (int p = 1; p <= n_; ++p) {
                double av = 0.0;
                for (int q = 1; q <= n_; ++q) {
                    av += original(p, q) * v_[q][k];
                }
                worst = std::fmax(worst, std::fabs(av - d_[k] * v_[p][k]));
            }
        }
        return worst;
    }

    // The largest deviation of V'V from the identity.
    double orthonormality_error() const {
        // For the 2 x 2 case, with columns (h, -h) and (h, h) where h squared is 1/2, the diagonal
        // dots are h² + h² = 1 and the off-diagonal dots are 0.
        double worst = 0.0;
        for (int k = 1; k <= n_; ++k) {
            for (int l = 1; l <= n_; ++l) {
                double dot = 0.0;
                for (int p = 1; p <= n_; ++p) {
                    dot += v_[p][k] * v_[p][l];
                }
                worst = std::fmax(worst, std::fabs(dot - (k == l ? 1.0 : 0.0)));
            }
        }
        return worst;
    }

private:
    int n_;
    Rows original_;
    double** a_;
    double** v_;
    double* d_;
    int rotations_ = -1;
};

Rows random_symmetric(int n) {
    SeedUnitRandom(17);
    Rows rows(n, std::vector<double>(n));
    for (int p = 0; p < n; ++p) {
        for (int q = 0; q <= p; ++q) {
            rows[p][q] = rows[q][p] = 2.0 * UnitRandom() - 1.0;
        }
    }
    return rows;
}

struct EigenCase {
    std::string name;
    Rows matrix;
    std::vector<double> sortedValues; // empty: only the eigen equations are checked
};

} // namespace

TEST(JacobiEigen, SolvesSymmetricMatrices) {
    const double r2 = std::sqrt(2.0);
    // The path matrix has eigenvalues 2 - 2cos(kπ/4), which are 2 - √2, 2 and 2 + √2. The
    // "repeated" matrix is the all-ones matrix plus the identity, so its eigenvalues are 3 + 1 = 4
    // and 1 twice.
    const EigenCase cases[] = {
        {"diagonal", {{3, 0, 0}, {0, -1, 0}, {0, 0, 2}}, {3, 2, -1}},
        {"two by two", {{2, 1}, {1, 2}}, {3, 1}},
        {"path of three", {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}, {2 + r2, 2, 2 - r2}},
        {"repeated", {{2, 1, 1}, {1, 2, 1}, {1, 1, 2}}, {4, 1, 1}},
        {"one by one", {{5}}, {5}},
        {"random six", random_symmetric(6), {}},
    };
    for (const EigenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EigenProblem problem(c.matrix);
        ASSERT_TRUE(problem.solve());
        // Sorting comes before the checks, so both the known values and the descending order are
        // read from sorted pairs.
        problem.sort();
        EXPECT_LT(problem.residual(), 1e-12);
        EXPECT_LT(problem.orthonormality_error(), 1e-12);
        for (int k = 1; k <= problem.n(); ++k) {
            if (!c.sortedValues.empty()) {
                EXPECT_NEAR(problem.value(k), c.sortedValues[k - 1], 1e-12) << k;
            }
            if (k > 1) {
                EXPECT_GE(problem.value(k - 1), problem.value(k));
            }
        }
        // The diagonal and the lower triangle survive; the strict upper triangle is used up.
        for (int p = 1; p <= problem.n(); ++p) {
            for (int q = 1; q <= p; ++q) {
                EXPECT_EQ(problem.a()[p][q], problem.original(p, q)) << p << "," << q;
            }
        }
    }
}

TEST(JacobiEigen, DiagonalMatrixNeedsNoRotation) {
    EigenProblem problem({{3, 0, 0}, {0, -1, 0}, {0, 0, 2}});
    ASSERT_TRUE(problem.solve());
    // An already diagonal matrix leaves the eigenvalues on the diagonal, v as the identity and the
    // rotation count at zero.
    EXPECT_EQ(problem.rotations(), 0);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(problem.value(p), problem.original(p, p));
        for (int q = 1; q <= 3; ++q) {
            EXPECT_EQ(problem.eigenvector(p, q), p == q ? 1.0 : 0.0);
        }
    }
}

TEST(JacobiEigen, TwoByTwoTakesOneRotationAndSortingSwapsTheColumns) {
    EigenProblem problem({{2, 1}, {1, 2}});
    ASSERT_TRUE(problem.solve());
    // One rotation leaves value 1 with (h, -h) in column 1 and value 3 with (h, h) in column 2;
    // sorting swaps the columns.
    EXPECT_EQ(problem.rotations(), 1);
    const double h = std::sqrt(0.5);
    EXPECT_NEAR(problem.value(1), 1.0, 1e-15);
    EXPECT_NEAR(problem.value(2), 3.0, 1e-15);
    EXPECT_NEAR(problem.eigenvector(1, 1), h, 1e-15);
    EXPECT_NEAR(problem.eigenvector(2, 1), -h, 1e-15);
    EXPECT_NEAR(problem.eigenvector(1, 2), h, 1e-15);
    EXPECT_NEAR(problem.eigenvector(2, 2), h, 1e-15);
    problem.sort();
    EXPECT_NEAR(problem.value(1), 3.0, 1e-15);
    EXPECT_NEAR(problem.eigenvector(2, 1), h, 1e-15);
    EXPECT_NEAR(problem.eigenvector(2, 2), -h, 1e-15);
}

TEST(JacobiEigen, SortPutsTheLaterOfEqualValuesFirst) {
    double** v = dmatrix(1, 3, 1, 3);
    double* d = dvector(1, 3);
    const double values[] = {1, 5, 5};
    for (int p = 1; p <= 3; ++p) {
        d[p] = values[p - 1];
        for (int q = 1; q <= 3; ++q) {
            v[p][q] = 10 * p + q; // column q holds q, 10 + q, 20 + q
        }
    }
    // The values 1, 5, 5 become 5, 5, 1 with columns 3, 2, 1, so of the equal values the later
    // column comes first.
    sort_eigenpairs(d, v, 3);
    EXPECT_EQ(d[1], 5);
    EXPECT_EQ(d[2], 5);
    EXPECT_EQ(d[3], 1);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(v[p][1], 10 * p + 3);
        EXPECT_EQ(v[p][2], 10 * p + 2);
        EXPECT_EQ(v[p][3], 10 * p + 1);
    }
    free_dvector(d, 1, 3);
    free_dmatrix(v, 1, 3, 1, 3);
}

TEST(JacobiEigen, NonFiniteInputIsRefusedUntouched) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Rows& rows : {Rows{{1, nan}, {nan, 1}}, Rows{{inf, 0}, {0, 1}}}) {
        EigenProblem problem(rows);
        EXPECT_FALSE(problem.solve());
        // The count stays -1 and the sentinels remain, so refused input writes none of the
        // outputs.
        EXPECT_EQ(problem.rotations(), -1);
        EXPECT_EQ(problem.value(1), -7.0);
        EXPECT_EQ(problem.eigenvector(1, 2), -7.0);
    }
}

TEST(JacobiEigen, EmptyMatrixIsSolvedAtOnce) {
    int rotations = -1;
    // With n = 0 no array is touched, so null pointers are passed and only the count is set to 0.
    EXPECT_TRUE(jacobi_rotate(nullptr, 0, nullptr, nullptr, &rotations));
    EXPECT_EQ(rotations, 0);
}
