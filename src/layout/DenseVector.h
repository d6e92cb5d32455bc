#pragma once

#include "layout/DoubleBlock.h"

// A strided view of doubles in a shared block: a fresh vector, or a row, column or diagonal of
// a DenseMatrix. Copies are further views of the same block.
class DenseVector {
public:
    DenseVector() = default;
    explicit DenseVector(int length);
    DenseVector(DoubleBlock block, double* first, int length, int stride);

    // A fresh block of length zeros.
    void allocate(int length);

    int length() const { return length_; }
    int stride() const { return stride_; }
    double& operator[](int k) const { return first_[static_cast<std::ptrdiff_t>(k) * stride_]; }

    void fill(double x) const;
    double dot(const DenseVector& other) const;
    // The largest and smallest entries; -infinity and infinity for an empty vector.
    double maxElement() const;
    double minElement() const;

    // The address one element before the first, so that it can be indexed from 1; null for a
    // vector without elements or whose elements are not adjacent.
    double* oneBased() const;

private:
    DoubleBlock block_;
    double* first_ = nullptr;
    int length_ = 0;
    int stride_ = 1;
};

// A new vector of x - v[k].
DenseVector operator-(double x, const DenseVector& v);
