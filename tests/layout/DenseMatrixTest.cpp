/*
 * Tests DenseMatrix and DenseVector, which view a block of doubles through a shape and a step per
 * dimension. Rows, columns, diagonals and submatrices are views into the same block. Writes
 * through one show in the others and in copies made by construction, while assignment copies
 * values. The tests also cover release, element-wise and matrix arithmetic, row distances and
 * one-based pointers.
 */
#include "layout/DenseMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

// Builds a matrix of the given values; rows must not be empty, since the column count comes from
// the first row.
DenseMatrix from_rows(const Rows& rows) {
    DenseMatrix m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int i = 0; i < m.rows(); ++i) {
        for (int j = 0; j < m.cols(); ++j) {
            m(i, j) = rows[i][j];
        }
    }
    return m;
}

Rows to_rows(const DenseMatrix& m) {
    Rows rows(m.rows(), std::vector<double>(m.cols()));
    for (int i = 0; i < m.rows(); ++i) {
        for (int j = 0; j < m.cols(); ++j) {
            rows[i][j] = m(i, j);
        }
    }
    return rows;
}

std::vector<double> to_list(const DenseVector& v) {
    std::vector<double> values;
    for (int k = 0; k < v.length(); ++k) {
        values.push_back(v[k]);
    }
    return values;
}

// 0 1 2 3 / 10 11 12 13 / 20 21 22 23
DenseMatrix numbered() {
    return from_rows({{0, 1, 2, 3}, {10, 11, 12, 13}, {20, 21, 22, 23}});
}

} // namespace

TEST(DenseMatrix, FreshMatricesAreZeroAndStridedOnesKeepElementsApart) {
    DenseMatrix m(2, 3);
    EXPECT_EQ(to_rows(m), (Rows{{0, 0, 0}, {0, 0, 0}}));

    DenseMatrix padded;
    // Three rows and two columns, with 5 between rows and 2 between columns, so a row's elements
    // sit 2 apart and a column's sit 5 apart.
    padded.allocate(3, 2, 5, 2);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            padded(i, j) = 10 * i + j;
        }
    }
    EXPECT_EQ(to_rows(padded), (Rows{{0, 1}, {10, 11}, {20, 21}}));
    EXPECT_EQ(padded.row(1).stride(), 2);
    EXPECT_EQ(padded.column(1).stride(), 5);

    DenseMatrix spread; // a row stride of 0 leaves room for the column stride
    spread.allocate(2, 2, 0, 2);
    spread(0, 1) = 1;
    spread(1, 0) = 2;
    EXPECT_EQ(to_rows(spread), (Rows{{0, 1}, {2, 0}}));
}

TEST(DenseMatrix, ViewsShareTheBlock) {
    DenseMatrix m = numbered();
    EXPECT_EQ(to_list(m.row(1)), (std::vector<double>{10, 11, 12, 13}));
    EXPECT_EQ(to_list(m.column(2)), (std::vector<double>{2, 12, 22}));
    EXPECT_EQ(to_list(m.diagonal(0)), (std::vector<double>{0, 11, 22}));
    EXPECT_EQ(to_list(m.diagonal(1)), (std::vector<double>{1, 12, 23}));
    EXPECT_EQ(to_list(m.diagonal(2)), (std::vector<double>{2, 13}));
    // A diagonal steps one row and one column at once, 4 + 1 = 5 in the 3 by 4 matrix; offsets
    // past the last column or row give an empty diagonal.
    EXPECT_EQ(to_list(m.diagonal(-1)), (std::vector<double>{10, 21}));
    EXPECT_EQ(m.diagonal(-1).stride(), 5);
    EXPECT_EQ(m.diagonal(4).length(), 0);
    EXPECT_EQ(m.diagonal(-3).length(), 0);

    // The arguments are first row, first column, then row and column counts. A count of 0 takes
    // the rest, and a negative count walks backwards, so (2, 1, -2, 2) reads rows 2 and 1.
    EXPECT_EQ(to_rows(m.submatrix(1, 2, 0, 0)), (Rows{{12, 13}, {22, 23}}));
    EXPECT_EQ(to_rows(m.submatrix(2, 1, -2, 2)), (Rows{{21, 22}, {11, 12}}));
    EXPECT_EQ(to_rows(m.submatrix(0, 3, 1, -3)), (Rows{{3, 2, 1}}));

    m.row(0).fill(-1);
    // Both views write into m: row 0 and the 2 by 2 block at (1, 1) change in place.
    m.submatrix(1, 1, 2, 2).fill(5);
    EXPECT_EQ(to_rows(m), (Rows{{-1, -1, -1, -1}, {10, 5, 5, 13}, {20, 5, 5, 23}}));

    DenseMatrix shared(m); // construction shares
    shared(2, 3) = 99;
    EXPECT_EQ(m(2, 3), 99);
}

TEST(DenseMatrix, AssignmentCopiesValuesIntoTheBlock) {
    DenseMatrix target(2, 2);
    DenseVector view = target.row(1);
    DenseMatrix source = from_rows({{1, 2}, {3, 4}});
    // With equal shapes the values are copied into target's existing block, so a view taken
    // earlier sees them, yet target shares nothing with source.
    target = source;
    EXPECT_EQ(to_list(view), (std::vector<double>{3, 4})); // the old view sees the values
    source(0, 0) = 9;
    EXPECT_EQ(target(0, 0), 1); // but the source stays apart

    DenseMatrix empty;
    // Column 1, rows 0 and 1, taken into a matrix with no shape yet.
    empty = source.submatrix(0, 1, 2, 1); // an empty matrix takes the shape
    EXPECT_EQ(to_rows(empty), (Rows{{2}, {4}}));

    // Another shape gets a fresh block rather than writing past the old one.
    DenseMatrix small(1, 1);
    DenseMatrix smallView(small);
    // The 1 by 1 block cannot hold 3 by 4, so small gets a new block and smallView keeps the old
    // 0.
    small = numbered();
    EXPECT_EQ(to_rows(small), to_rows(numbered()));
    EXPECT_EQ(to_rows(smallView), (Rows{{0}}));

    // Strided and reversed layouts copy element by element.
    DenseMatrix reversed(2, 4);
    reversed.assign(numbered().submatrix(2, 3, -2, -4));
    EXPECT_EQ(to_rows(reversed), (Rows{{23, 22, 21, 20}, {13, 12, 11, 10}}));
}

TEST(DenseMatrix, ReleasingLeavesOtherViewsValid) {
    DenseMatrix m = numbered();
    DenseVector column = m.column(3);
    DenseMatrix corner = m.submatrix(1, 2, 2, 2);
    // release empties m, but the column and corner views keep the block and its values.
    m.release();
    EXPECT_EQ(m.rows(), 0);
    EXPECT_EQ(m.cols(), 0);
    EXPECT_EQ(to_list(column), (std::vector<double>{3, 13, 23}));
    EXPECT_EQ(to_rows(corner), (Rows{{12, 13}, {22, 23}}));

    DenseMatrix other;
    other.share(corner);
    other(0, 0) = -5;
    EXPECT_EQ(corner(0, 0), -5);
}

TEST(DenseMatrix, Arithmetic) {
    DenseMatrix a = from_rows({{1, 2, 3}, {4, 5, 6}});
    DenseMatrix b = from_rows({{1, 0}, {0, 1}, {2, -1}});
    // Row 0 times b gives 1*1 + 2*0 + 3*2 = 7 and 0 + 2 - 3 = -1.
    EXPECT_EQ(to_rows(a.multiply(b)), (Rows{{7, -1}, {16, -1}}));
    DenseMatrix c = from_rows({{2, 0, 1}, {0, 5, -2}});
    EXPECT_EQ(to_rows(a.elementProduct(c)), (Rows{{2, 0, 3}, {0, 25, -12}}));
    // Where the divisor is zero the result is 1, as for 2 / 0 and 4 / 0.
    EXPECT_EQ(to_rows(a.divideElements(c)), (Rows{{0.5, 1, 3}, {1, 1, -3}}));
    EXPECT_EQ(to_rows(a.scaled(2)), (Rows{{2, 4, 6}, {8, 10, 12}}));
    EXPECT_EQ(to_rows(a.minus(c)), (Rows{{-1, 2, 2}, {4, 0, 8}}));
    EXPECT_EQ(to_rows(a.minusScalar(1)), (Rows{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_EQ(a.sum(), 21);
    // 1 + 4 + 9 + 16 + 25 + 36 = 91, and the mean is 21 / 6 = 3.5.
    EXPECT_EQ(a.sumOfSquares(), 91);
    EXPECT_EQ(a.mean(), 3.5);

    a.scale(-1);
    EXPECT_EQ(to_rows(a), (Rows{{-1, -2, -3}, {-4, -5, -6}}));
    a.fill(0.25);
    EXPECT_EQ(a.sum(), 1.5);

    DenseMatrix s = from_rows({{1, 9, 9}, {2, 3, 9}, {4, 5, 6}});
    // The lower triangle is copied over the upper one, replacing the 9s.
    s.symmetrize();
    EXPECT_EQ(to_rows(s), (Rows{{1, 2, 4}, {2, 3, 5}, {4, 5, 6}}));
}

TEST(DenseMatrix, RowDistances) {
    DenseMatrix points = from_rows({{0, 0}, {3, 4}, {3, 0}});
    // Euclidean distances between rows: (0, 0) to (3, 4) is 5.
    EXPECT_EQ(to_rows(points.rowDistances()), (Rows{{0, 5, 3}, {5, 0, 4}, {3, 4, 0}}));
}

TEST(DenseMatrix, RowPointersIndexFromOne) {
    DenseMatrix m = numbered();
    for (const DenseMatrix& view : {m, m.submatrix(1, 1, 2, 3), m.submatrix(2, 0, -3, 2)}) {
        // Index 0 is unused: pointer r reaches row r - 1 and element c its column c - 1, so the
        // list has rows + 1 entries.
        std::vector<double*> rows = view.rowPointers();
        ASSERT_EQ(rows.size(), static_cast<size_t>(view.rows()) + 1);
        for (int r = 1; r <= view.rows(); ++r) {
            for (int c = 1; c <= view.cols(); ++c) {
                EXPECT_EQ(rows[r][c], view(r - 1, c - 1));
            }
        }
    }
    m.rowPointers()[3][4] = -1;
    EXPECT_EQ(m(2, 3), -1);
    // With columns running backwards the view gets no row pointers and the list is empty, while
    // reversed rows, as in the third view above, still get them.
    EXPECT_TRUE(m.submatrix(0, 3, 2, -2).rowPointers().empty());
}

TEST(DenseVector, Operations) {
    DenseVector v(3);
    EXPECT_EQ(to_list(v), (std::vector<double>{0, 0, 0}));
    v.fill(2);
    v[1] = -1;
    DenseVector w = numbered().column(1); // 1 11 21
    // 2*1 - 1*11 + 2*21 = 33.
    EXPECT_EQ(v.dot(w), 2 - 11 + 42);
    EXPECT_EQ(w.maxElement(), 21);
    EXPECT_EQ(w.minElement(), 1);
    // Subtracting from a scalar yields a new vector and leaves w as it was.
    EXPECT_EQ(to_list(10.0 - w), (std::vector<double>{9, -1, -11}));
    EXPECT_EQ(to_list(w), (std::vector<double>{1, 11, 21}));

    double* one = v.oneBased();
    EXPECT_EQ(one[1], 2);
    EXPECT_EQ(one[2], -1);
    EXPECT_EQ(numbered().row(2).oneBased()[4], 23);
    // For a column, whose elements are 4 apart, and for a default vector, oneBased gives null.
    EXPECT_EQ(w.oneBased(), nullptr);
    EXPECT_EQ(DenseVector().oneBased(), nullptr);

    DenseVector empty(0);
    EXPECT_EQ(empty.length(), 0);
    // The maximum of no elements is minus infinity.
    EXPECT_EQ(empty.maxElement(), -INFINITY);
}
