#include "basic/CooccurrenceSimilarity.h"

#include <algorithm>
#include <cmath>

CooccurrenceSimilarity::CooccurrenceSimilarity(int n) {
    init(n, 2);
}

bool CooccurrenceSimilarity::init(int n, int bins) {
    resetTable(fits(n, bins) ? n : 0, 0.0);
    counts_.assign(static_cast<std::size_t>(n_), 0.0);
    present_.clear();
    return n_ > 0;
}

std::uint64_t CooccurrenceSimilarity::bytesFor(int n, int bins) const {
    const std::uint64_t count = n > 0 ? static_cast<std::uint64_t>(n) : 0;
    return DimensionSimilarity::bytesFor(n, bins) + count * (sizeof(double) + sizeof(int));
}

// While rows are added the table holds how often two dimensions were present together; only
// the upper triangle is counted here and finish mirrors it.
bool CooccurrenceSimilarity::addRow(const std::vector<double>& values) {
    if (!accepts(values))
        return false;
    present_.clear();
    for (int i = 0; i < n_; ++i) {
        if (std::fabs(values[i]) >= 0.5)
            present_.push_back(i);
    }
    for (std::size_t a = 0; a < present_.size(); ++a) {
        const int i = present_[a];
        counts_[i] += 1.0;
        double* row = &at(i, 0);
        for (std::size_t b = a + 1; b < present_.size(); ++b)
            row[present_[b]] += 1.0;
    }
    return true;
}

double CooccurrenceSimilarity::distanceOf(double together, double b, double c) const {
    if (b > 0.1 && c > 0.1) {
        const double w = weight_;
        const double share = b >= c ? (1 - w) * (together / b) + w * (together / c)
                                    : w * (together / b) + (1 - w) * (together / c);
        return 1 - share;
    }
    // One of the two occurs and the other never does; two that never occur are alike.
    return b >= 0.1 || c >= 0.1 ? 1.0 : 0.0;
}

bool CooccurrenceSimilarity::finish() {
    if (n_ < 1)
        return false;
    for (int i = 0; i < n_; ++i) {
        for (int j = i + 1; j < n_; ++j)
            setPair(i, j, distanceOf(at(i, j), counts_[i], counts_[j]));
    }
    return true;
}

void CooccurrenceSimilarity::setWeight(double w) {
    // std::max(0.0, NaN) is 0, so a NaN weight cannot reach the distances.
    weight_ = std::min(1.0, std::max(0.0, w));
}
