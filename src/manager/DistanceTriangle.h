#pragma once

#include <cstdint>
#include <vector>

// The part of a symmetric n x n distance matrix below its diagonal, packed row by row (row i
// holds columns 0 .. i - 1), with the row pointers that the scaling engine reads: it reads
// nothing else. Half the memory of the full matrix, sized in 64 bits.
class DistanceTriangle {
public:
    // The most memory a triangle may take: 23,169 points.
    static constexpr std::uint64_t kMostBytes = std::uint64_t(2) << 30;
    static std::uint64_t bytesFor(int n);

    // Makes the rows for n points; false, holding nothing, when n < 1, when the triangle would
    // take more than kMostBytes or the memory bound (MemoryBound.h), or when memory runs out.
    bool allocate(int n);
    int count() const { return static_cast<int>(rows_.size()); }
    double* row(int i) { return rows_[static_cast<std::size_t>(i)]; }
    double** rows() { return rows_.data(); }

private:
    std::vector<double> values_;
    std::vector<double*> rows_;
};
