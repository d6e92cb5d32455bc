#pragma once

#include "layout/DenseVector.h"
#include "layout/DoubleBlock.h"

#include <cstddef>
#include <vector>

// A strided view of a rows x cols table of doubles in a shared block: element (i, j) is at
// first + i * row stride + j * column stride. A fresh matrix is contiguous and zero; rows,
// columns, diagonals and submatrices are views onto the same block.
//
// Construction from another matrix shares its block; assignment copies values into this
// matrix's block, so that every view of it sees them (see assign for another shape).
class DenseMatrix {
public:
    DenseMatrix() = default;
    DenseMatrix(int rows, int cols);
    DenseMatrix(const DenseMatrix& other) = default;
    DenseMatrix& operator=(const DenseMatrix& other);
    ~DenseMatrix() = default;

    // A fresh block holding rows x cols elements at the given strides; a column stride below
    // 1 means 1, a row stride of 0 or less means cols times the column stride, so that no two
    // elements share a place.
    void allocate(int rows, int cols, int rowStride = 0, int colStride = 1);
    // A fresh contiguous block of zeros.
    void resize(int rows, int cols);
    // Views other's block with its shape and strides.
    void share(const DenseMatrix& other);
    // Drops the block, leaving an empty 0 x 0 matrix.
    void release();

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    double& operator()(int i, int j) const { return first_[offset(i, j)]; }

    DenseVector row(int i) const;
    DenseVector column(int j) const;
    // Diagonal k: above the main one for k > 0, below it for k < 0.
    DenseVector diagonal(int k) const;
    // The view of nrows x ncols elements from (row, col); a count of 0 takes the rest, a
    // negative count runs backwards from there.
    DenseMatrix submatrix(int row, int col, int nrows, int ncols) const;

    // Copies other's values; a matrix of another shape (an empty one too) first takes other's
    // shape in a fresh block.
    void assign(const DenseMatrix& other);
    void fill(double x) const;
    void scale(double x) const;

    // New matrices.
    DenseMatrix multiply(const DenseMatrix& other) const;
    DenseMatrix elementProduct(const DenseMatrix& other) const;
    // The quotient element by element, 1 where the divisor is 0.
    DenseMatrix divideElements(const DenseMatrix& other) const;
    DenseMatrix scaled(double x) const;
    DenseMatrix minus(const DenseMatrix& other) const;
    DenseMatrix minusScalar(double x) const;
    // Element (i, j) is the Euclidean distance between rows i and j.
    DenseMatrix rowDistances() const;

    double sum() const;
    double sumOfSquares() const;
    double mean() const;

    // Element (j, i) := element (i, j) for every j < i: the lower triangle is mirrored.
    void symmetrize() const;

    // Row addresses for routines that index rows and columns from 1: entry r (1 to rows) is
    // the address one element before row r - 1, entry 0 is unused. Empty when the elements of
    // a row are not adjacent.
    std::vector<double*> rowPointers() const;

private:
    DenseMatrix(DoubleBlock block, double* first, int rows, int cols, int rowStride, int colStride);

    std::ptrdiff_t offset(int i, int j) const {
        return static_cast<std::ptrdiff_t>(i) * rowStride_ +
               static_cast<std::ptrdiff_t>(j) * colStride_;
    }
    bool contiguous() const { return colStride_ == 1 && rowStride_ == cols_; }
    // The address of element (i, j), or null when the view has no elements.
    double* address(int i, int j, bool any) const { return any ? first_ + offset(i, j) : nullptr; }

    template <typename F> DenseMatrix mapped(F f) const;
    template <typename F> DenseMatrix combined(const DenseMatrix& other, F f) const;
    template <typename F> void forEach(F f) const;

    DoubleBlock block_;
    double* first_ = nullptr;
    int rows_ = 0;
    int cols_ = 0;
    int rowStride_ = 0;
    int colStride_ = 1;
};
