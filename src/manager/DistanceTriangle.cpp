/*
 * Sizes and allocates the packed lower triangle, then points row i past the i(i-1)/2 values of the
 * rows above it. Every refusal or failed allocation leaves both vectors empty.
 */
#include "manager/DistanceTriangle.h"

#include "basic/MemoryBound.h"

#include <new>

std::uint64_t DistanceTriangle::bytesFor(int n) {
    if (n < 1)
        return 0;
    const std::uint64_t points = static_cast<std::uint64_t>(n);
    // For n of 4: 6 doubles and 4 pointers, 80 bytes on a 64-bit build.
    return (points * (points - 1) / 2) * sizeof(double) + points * sizeof(double*);
}

bool DistanceTriangle::allocate(int n) {
    values_.clear();
    rows_.clear();
    if (n < 1 || bytesFor(n) > kMostBytes || !FitsMemoryBound(bytesFor(n)))
        return false;
    const std::size_t points = static_cast<std::size_t>(n);
    try {
        values_.resize(points * (points - 1) / 2);
        rows_.resize(points);
    } catch (const std::bad_alloc&) {
        values_ = {};
        rows_ = {};
        return false;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < points; ++i) {
        rows_[i] = values_.data() + start;
        start += i;
    }
    return true;
}
