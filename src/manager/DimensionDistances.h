#pragma once

#include <string>
#include <vector>

// The dimension distance matrix of the open dataset, read from its .cov side file: n x n,
// symmetric, with the file's most central dimension.
class DimensionDistances {
public:
    // Reads the file's text for a dataset of n dimensions. False, with no matrix, when it is
    // malformed, describes another number of dimensions or holds a distance that no
    // similarity kind gives (they all lie in [0, 1]).
    bool read(const std::string& text, int n);
    void clear();

    bool loaded() const { return count_ > 0; }
    int count() const { return count_; }
    // The most central dimension, -1 when the file names none of the dataset's.
    int centre() const { return centre_; }
    double at(int i, int j) const {
        return values_[static_cast<std::size_t>(i) * static_cast<std::size_t>(count_) +
                       static_cast<std::size_t>(j)];
    }
    // The row pointers of the matrix, for the scaling engine.
    std::vector<double*> rows();

private:
    int count_ = 0;
    int centre_ = -1;
    std::vector<double> values_; // row-major
};
