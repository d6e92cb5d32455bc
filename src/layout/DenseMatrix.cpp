/*
 * Implements the strided matrix views. Every element access goes through offset, so rows, columns,
 * diagonals and submatrices are only a new first pointer, shape and strides onto the same
 * DoubleBlock, made by the private constructor. allocate is the only place here that makes a new
 * block; share and copy construction just repoint. Element operations run through forEach in
 * row-major index order over any strides, while assign takes a single copy_n path when both sides
 * are contiguous.
 */
#include "layout/DenseMatrix.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace {

// A count of 0 takes the rest from start; a negative one runs backwards. Returns the number
// of elements and sets the stride's direction.
int view_count(int count, int start, int total, int& stride) {
    // Start 2 of a total of 5 gives 3 elements.
    if (count == 0) {
        return total - start;
    }
    if (count < 0) {
        // A count of -3 gives 3 elements, and the flipped stride walks from start toward lower
        // indices.
        stride = -stride;
        return -count;
    }
    return count;
}

} // namespace

DenseMatrix::DenseMatrix(int rows, int cols) {
    allocate(rows, cols);
}

DenseMatrix::DenseMatrix(DoubleBlock block, double* first, int rows, int cols, int rowStride,
                         int colStride)
    : block_(std::move(block)), first_(first), rows_(rows), cols_(cols), rowStride_(rowStride),
      colStride_(colStride) {}

DenseMatrix& DenseMatrix::operator=(const DenseMatrix& other) {
    assign(other);
    return *this;
}

void DenseMatrix::allocate(int rows, int cols, int rowStride, int colStride) {
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    colStride_ = std::max(colStride, 1);
    // With 4 columns and a column stride of 2, the row stride becomes 8.
    rowStride_ = rowStride > 0 ? rowStride : cols_ * colStride_;
    // The block spans up to the last element: a contiguous 3 x 4 needs 2 * 4 + 3 + 1 = 12 doubles,
    // and with strides 8 and 2 it needs 2 * 8 + 3 * 2 + 1 = 23; an empty shape needs 0.
    std::size_t count = rows_ > 0 && cols_ > 0 ? offset(rows_ - 1, cols_ - 1) + 1 : 0;
    block_ = new_double_block(count);
    first_ = block_start(block_);
}

void DenseMatrix::resize(int rows, int cols) {
    allocate(rows, cols);
}

void DenseMatrix::share(const DenseMatrix& other) {
    block_ = other.block_;
    first_ = other.first_;
    rows_ = other.rows_;
    cols_ = other.cols_;
    rowStride_ = other.rowStride_;
    colStride_ = other.colStride_;
}

void DenseMatrix::release() {
    // Sharing a default matrix drops this matrix's hold on the block; other views of it keep
    // theirs.
    share(DenseMatrix());
}

DenseVector DenseMatrix::row(int i) const {
    assert(i >= 0 && i < rows_);
    // address yields null for a row of zero columns.
    return DenseVector(block_, address(i, 0, cols_ > 0), cols_, colStride_);
}

DenseVector DenseMatrix::column(int j) const {
    assert(j >= 0 && j < cols_);
    return DenseVector(block_, address(0, j, rows_ > 0), rows_, rowStride_);
}

DenseVector DenseMatrix::diagonal(int k) const {
    int row = k < 0 ? -k : 0;
    int col = k > 0 ? k : 0;
    int length = std::max(0, std::min(rows_ - row, cols_ - col));
    // Adding both strides steps one down and one right. k = 1 on a 3 x 4 matrix starts at (0, 1)
    // and has length min(3, 3) = 3.
    return DenseVector(block_, address(row, col, length > 0), length, rowStride_ + colStride_);
}

DenseMatrix DenseMatrix::submatrix(int row, int col, int nrows, int ncols) const {
    int rowStride = rowStride_;
    int colStride = colStride_;
    // The strides are local copies, so view_count may negate them for the new view only.
    int rows = view_count(nrows, row, rows_, rowStride);
    int cols = view_count(ncols, col, cols_, colStride);
    assert(row >= 0 && col >= 0 && rows >= 0 && cols >= 0);
    // A backward view from row 3 may hold at most 4 rows, reaching row 0.
    assert(nrows < 0 ? rows <= row + 1 : row + rows <= rows_);
    assert(ncols < 0 ? cols <= col + 1 : col + cols <= cols_);
    return DenseMatrix(block_, address(row, col, rows > 0 && cols > 0), rows, cols, rowStride,
                       colStride);
}

void DenseMatrix::assign(const DenseMatrix& other) {
    if (this == &other) {
        return;
    }
    if (rows_ != other.rows_ || cols_ != other.cols_) {
        // A reshape makes a fresh block, so views of the old block stop seeing this matrix's
        // values.
        resize(other.rows_, other.cols_);
    }
    // When both are contiguous, one copy of rows x cols doubles does the whole job.
    if (contiguous() && other.contiguous()) {
        std::copy_n(other.first_, static_cast<std::size_t>(rows_) * cols_, first_);
        return;
    }
    // Any other strides are copied element by element through offset.
    forEach([&](int i, int j) { (*this)(i, j) = other(i, j); });
}

template <typename F> void DenseMatrix::forEach(F f) const {
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < cols_; ++j) {
            f(i, j);
        }
    }
}

template <typename F> DenseMatrix DenseMatrix::mapped(F f) const {
    DenseMatrix result(rows_, cols_);
    // The result is a fresh contiguous matrix whatever this view's strides are.
    forEach([&](int i, int j) { result(i, j) = f((*this)(i, j)); });
    return result;
}

template <typename F> DenseMatrix DenseMatrix::combined(const DenseMatrix& other, F f) const {
    assert(other.rows_ == rows_ && other.cols_ == cols_);
    DenseMatrix result(rows_, cols_);
    forEach([&](int i, int j) { result(i, j) = f((*this)(i, j), other(i, j)); });
    return result;
}

void DenseMatrix::fill(double x) const {
    forEach([&](int i, int j) { (*this)(i, j) = x; });
}

void DenseMatrix::scale(double x) const {
    forEach([&](int i, int j) { (*this)(i, j) *= x; });
}

DenseMatrix DenseMatrix::multiply(const DenseMatrix& other) const {
    assert(cols_ == other.rows_);
    DenseMatrix result(rows_, other.cols_);
    // Result element (i, j) is the sum over k of this(i, k) * other(k, j).
    result.forEach([&](int i, int j) {
        double sum = 0.0;
        for (int k = 0; k < cols_; ++k) {
            sum += (*this)(i, k) * other(k, j);
        }
        result(i, j) = sum;
    });
    return result;
}

DenseMatrix DenseMatrix::elementProduct(const DenseMatrix& other) const {
    return combined(other, [](double a, double b) { return a * b; });
}

DenseMatrix DenseMatrix::divideElements(const DenseMatrix& other) const {
    return combined(other, [](double a, double b) { return b == 0.0 ? 1.0 : a / b; });
}

DenseMatrix DenseMatrix::scaled(double x) const {
    return mapped([x](double a) { return x * a; });
}

DenseMatrix DenseMatrix::minus(const DenseMatrix& other) const {
    return combined(other, [](double a, double b) { return a - b; });
}

DenseMatrix DenseMatrix::minusScalar(double x) const {
    return mapped([x](double a) { return a - x; });
}

DenseMatrix DenseMatrix::rowDistances() const {
    // Only pairs with k < i are computed, and each distance is stored in both (i, k) and (k, i);
    // the diagonal is never written.
    DenseMatrix result(rows_, rows_);
    for (int i = 0; i < rows_; ++i) {
        for (int k = 0; k < i; ++k) {
            double sum = 0.0;
            for (int j = 0; j < cols_; ++j) {
                double difference = (*this)(i, j) - (*this)(k, j);
                sum += difference * difference;
            }
            result(i, k) = result(k, i) = std::sqrt(sum);
        }
    }
    return result;
}

double DenseMatrix::sum() const {
    double total = 0.0;
    forEach([&](int i, int j) { total += (*this)(i, j); });
    return total;
}

double DenseMatrix::sumOfSquares() const {
    double total = 0.0;
    forEach([&](int i, int j) { total += (*this)(i, j) * (*this)(i, j); });
    return total;
}

double DenseMatrix::mean() const {
    // A matrix without elements gives 0.0 / 0.0, which is NaN.
    return sum() / (static_cast<double>(rows_) * cols_);
}

void DenseMatrix::symmetrize() const {
    // For a non-square matrix only the leading n x n square is mirrored.
    const int n = std::min(rows_, cols_);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            (*this)(j, i) = (*this)(i, j);
        }
    }
}

std::vector<double*> DenseMatrix::rowPointers() const {
    if (colStride_ != 1) {
        return {};
    }
    std::vector<double*> rows(static_cast<std::size_t>(rows_) + 1, nullptr);
    for (int r = 1; r <= rows_ && cols_ > 0; ++r) {
        // rows[r] points one element before row r - 1, so rows[r][c] with r and c counted from 1
        // is element (r - 1, c - 1); adjacency is guaranteed by the stride check above.
        rows[r] = first_ + offset(r - 1, 0) - 1;
    }
    return rows;
}
