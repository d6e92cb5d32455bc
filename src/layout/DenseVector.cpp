/*
 * Implements the strided vector: every element access scales the index by the stride from first_,
 * so fresh vectors and matrix views run through the same loops. allocate is the only place here
 * that makes a block, always with stride 1.
 */
#include "layout/DenseVector.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

DenseVector::DenseVector(int length) {
    allocate(length);
}

DenseVector::DenseVector(DoubleBlock block, double* first, int length, int stride)
    : block_(std::move(block)), first_(first), length_(length), stride_(stride) {}

void DenseVector::allocate(int length) {
    // A negative length gives an empty vector.
    length_ = length > 0 ? length : 0;
    block_ = new_double_block(length_);
    first_ = block_start(block_);
    stride_ = 1;
}

void DenseVector::fill(double x) const {
    for (int k = 0; k < length_; ++k) {
        (*this)[k] = x;
    }
}

double DenseVector::dot(const DenseVector& other) const {
    assert(other.length_ == length_);
    double sum = 0.0;
    for (int k = 0; k < length_; ++k) {
        sum += (*this)[k] * other[k];
    }
    return sum;
}

double DenseVector::maxElement() const {
    double largest = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < length_; ++k) {
        // fmax returns the other argument when one is NaN, so NaN entries are passed over; an
        // all-NaN vector gives -infinity.
        largest = std::fmax(largest, (*this)[k]);
    }
    return largest;
}

double DenseVector::minElement() const {
    double smallest = std::numeric_limits<double>::infinity();
    for (int k = 0; k < length_; ++k) {
        smallest = std::fmin(smallest, (*this)[k]);
    }
    return smallest;
}

double* DenseVector::oneBased() const {
    // oneBased()[1] is element 0.
    return first_ && stride_ == 1 ? first_ - 1 : nullptr;
}

DenseVector operator-(double x, const DenseVector& v) {
    // The result is a fresh contiguous vector even when v is a strided view.
    DenseVector result(v.length());
    for (int k = 0; k < v.length(); ++k) {
        result[k] = x - v[k];
    }
    return result;
}
