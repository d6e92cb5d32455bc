#pragma once

#include "basic/DimensionSimilarity.h"

// Distances from the distributions of value differences: for every pair of dimensions a
// histogram of |v_i - v_j| over the items; a pair whose differences gather in few bins is
// alike. finish keeps the share of the items outside the most filled bins as the distance,
// with the number of bins chosen so that the distances spread the most.
class HistogramSimilarity final : public DimensionSimilarity {
public:
    // The pair index i x n + j stays within an int.
    static constexpr int kMostDimensions = 46340;

    HistogramSimilarity() = default;
    // Followed by init(n, bins).
    HistogramSimilarity(int n, int bins);

    // False (and no table) for n or bins below 1, for n above kMostDimensions, and for
    // histograms that would not fit the memory bound.
    bool init(int n, int bins) override;
    std::uint64_t bytesFor(int n, int bins) const override;
    // A difference that is not finite (a NaN or an infinite value) falls into the last bin, as
    // far apart as values get; a dimension is always alike itself (bin 0).
    bool addRow(const std::vector<double>& values) override;
    // searchTopBins; with no rows the distances stay as init made them (1 everywhere).
    bool finish() override;

    int bins() const { return bins_; }
    int rows() const { return rows_; }
    int pairCount() const { return pairCount_; }
    // The histogram of the pair i <= j: the upper triangle with its diagonal, row by row.
    int pairIndex(int i, int j) const { return i * n_ + j - i * (i - 1) / 2 - i; }

    // Distance of every pair := 1 - (the k largest bin counts) / rows, k = bins x f truncated.
    // False, and the distances kept, when there are no rows.
    bool applyTopBins(double f);
    // Tries the fractions 1/bins, 2/bins, ... (a running sum) below one half and applies the
    // one whose off-diagonal distances vary the most.
    void searchTopBins();
    // The sum of the squared deviations of the distances above the diagonal from their mean.
    double offDiagonalVariance() const;

    // searchTopBins scored by the spread of one dimension's row instead.
    bool finishForDimension(int r);
    // The sum of the squared deviations of row r's distances to the other dimensions.
    double rowVariance(int r) const;
    // Distance of every pair := the root mean square bin index of the fraction f (at most 1)
    // of its items in the lowest bins, divided by bins. False, and the distances kept, when
    // that covers no item.
    bool applyQuantile(double f);
    // Tries f = 0.1, 0.2, ... 1 (running sums) and applies the one whose distances vary the
    // most; fractions that cover no item are passed over.
    void searchQuantile();
    // The better of the quantile search and a top-bin search over f = 0.01 .. 0.49.
    void searchBoth();
    // Caps the distances above the diagonal at their mean plus one standard deviation, when
    // that lies below 1.
    void capDistances();

private:
    struct Choice {
        double fraction;
        double score;
        bool found; // some fraction set the distances
    };
    // The mean of the distances above the diagonal and the sum of their squared deviations.
    struct Spread {
        double mean;
        double squares;
    };
    template <class Apply, class Score>
    Choice bestFraction(int tries, double step, Apply apply, Score score);
    template <class Score> void searchTopBinsScoredBy(Score score);
    Choice bestQuantile();
    Spread offDiagonalSpread() const;

    double* histogram(int pair) {
        return &histograms_[static_cast<std::size_t>(pair) * static_cast<std::size_t>(bins_)];
    }
    const double* histogram(int pair) const {
        return &histograms_[static_cast<std::size_t>(pair) * static_cast<std::size_t>(bins_)];
    }
    // Counts the rows that wait in the block into the histograms.
    void countPending();
    double topBinsSum(int pair, int k) const;
    double quantileDistance(int pair, int covered) const;

    int bins_ = 0;
    int rows_ = 0;
    int pairCount_ = 0;
    // pairCount_ histograms of bins_ counts each.
    std::vector<double> histograms_;
    // Rows wait here, stored by dimension, and are counted a block at a time, so that each
    // pair's histogram stays in the cache while all the block's rows go into it.
    static constexpr int kBlockRows = 128;
    std::vector<double> pending_;
    int pendingRows_ = 0;
};
