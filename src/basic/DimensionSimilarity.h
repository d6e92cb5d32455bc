#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A table of distances between the dimensions of a dataset, built from its item rows: values
// in [0,1], 0 meaning alike. Calling order: init, addRow once per item, finish, then write
// and/or copyTo. The kinds decide how rows turn into distances.
class DimensionSimilarity {
public:
    DimensionSimilarity() = default;
    DimensionSimilarity(const DimensionSimilarity&) = delete;
    DimensionSimilarity& operator=(const DimensionSimilarity&) = delete;
    virtual ~DimensionSimilarity() = default;

    // Makes the tables for n dimensions; false (and no table) when the sizes are unusable or
    // the tables would not fit the memory bound (MemoryBound.h).
    virtual bool init(int n, int bins);
    // The memory the kind's tables take for n dimensions and the bins.
    virtual std::uint64_t bytesFor(int n, int bins) const;
    // Whether they fit the memory bound.
    bool fits(int n, int bins) const;
    // The memory of the n x n distances alone, which every reader of them holds.
    static std::uint64_t distanceBytes(int n);
    // Accumulates one item: its n normalized values in dimension order. False when there is
    // no table or the row does not hold n values.
    virtual bool addRow(const std::vector<double>& values);
    // Turns what was accumulated into distances.
    virtual bool finish();

    // The .cov file: "n centre", then row i of the upper triangle (columns i .. n - 1), each
    // number followed by a blank. Made under a temporary name and renamed into place, so the
    // path holds either the complete file or what it held before. False when there is no
    // table or the file could not be made.
    bool write(const std::string& path) const;
    // The text of the .cov file.
    std::string covText() const;
    // A full symmetric n x n copy taken from the upper triangle, diagonal included.
    void copyTo(std::vector<std::vector<double>>& matrix) const;
    // The dimension with the smallest row sum of distances (the first of equal sums); -1
    // when there is no dimension or no sum lies below 1000000.
    int centreDimension() const;

    int count() const { return n_; }
    double distance(int i, int j) const { return distances_[index(i, j)]; }

protected:
    std::size_t index(int i, int j) const {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(n_) +
               static_cast<std::size_t>(j);
    }
    // n x n entries, all set to the value; n below 1 leaves no table.
    void resetTable(int n, double value);
    double& at(int i, int j) { return distances_[index(i, j)]; }
    void setPair(int i, int j, double value) {
        at(i, j) = value;
        at(j, i) = value;
    }
    bool accepts(const std::vector<double>& values) const {
        return n_ > 0 && values.size() == static_cast<std::size_t>(n_);
    }

    int n_ = 0;
    // Row-major: row i, column j is the distance of dimensions i and j.
    std::vector<double> distances_;
};
