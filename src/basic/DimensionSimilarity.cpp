/*
 * Holds an n x n distance table, row-major, shared by the similarity kinds. The base does no
 * accumulation: init, addRow and finish refuse until a kind overrides them. Output reads only the
 * upper triangle, diagonal included.
 */
#include "basic/DimensionSimilarity.h"

#include "basic/MemoryBound.h"
#include "basic/NumberText.h"
#include "basic/ReplacingFile.h"

bool DimensionSimilarity::init(int, int) {
    return false;
}

std::uint64_t DimensionSimilarity::bytesFor(int n, int) const {
    return distanceBytes(n);
}

bool DimensionSimilarity::fits(int n, int bins) const {
    return FitsMemoryBound(bytesFor(n, bins));
}

// Counting in 64 bits keeps large tables from overflowing: n = 100000 gives 8e10 bytes. An n below
// 1 counts as 0.
std::uint64_t DimensionSimilarity::distanceBytes(int n) {
    const std::uint64_t count = n > 0 ? static_cast<std::uint64_t>(n) : 0;
    return count * count * sizeof(double);
}

bool DimensionSimilarity::addRow(const std::vector<double>&) {
    return false;
}

bool DimensionSimilarity::finish() {
    return false;
}

void DimensionSimilarity::resetTable(int n, double value) {
    n_ = n > 0 ? n : 0;
    distances_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), value);
}

std::string DimensionSimilarity::covText() const {
    std::string text = FormatInt(n_) + " " + FormatInt(centreDimension()) + "\n";
    for (int i = 0; i < n_; ++i) {
        // Column j starts at i, so for n = 3 the rows hold 3, 2 and 1 numbers.
        for (int j = i; j < n_; ++j) {
            text += FormatNumber(distance(i, j));
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

bool DimensionSimilarity::write(const std::string& path) const {
    // A file without a dimension is one that no reader accepts: better none at all.
    return n_ > 0 && WriteFileReplacing(path, covText());
}

void DimensionSimilarity::copyTo(std::vector<std::vector<double>>& matrix) const {
    matrix.assign(static_cast<std::size_t>(n_), std::vector<double>(n_, 0.0));
    for (int i = 0; i < n_; ++i) {
        for (int j = i; j < n_; ++j) {
            // The stored lower half is never read; it is mirrored from the upper half.
            matrix[i][j] = distance(i, j);
            matrix[j][i] = distance(i, j);
        }
    }
}

int DimensionSimilarity::centreDimension() const {
    int centre = -1;
    double smallest = 1000000.0;
    for (int i = 0; i < n_; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n_; ++j)
            sum += distance(i, j);
        // The comparison is strict, so the first of equal sums wins. For example, sums of 2.0, 1.5
        // and 1.5 give 1.
        if (sum < smallest) {
            smallest = sum;
            centre = i;
        }
    }
    return centre;
}
