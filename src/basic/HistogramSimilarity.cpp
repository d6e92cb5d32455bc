/*
 * Builds dimension distances from histograms of absolute value differences. addRow buffers rows by
 * dimension, countPending bins each block into every pair's histogram, and the apply methods turn
 * the histograms into distances through setPair. Each search overwrites the table at every
 * fraction it tries and scores the spread, then applies the best fraction again.
 */
#include "basic/HistogramSimilarity.h"

#include <algorithm>
#include <cmath>
#include <utility>

HistogramSimilarity::HistogramSimilarity(int n, int bins) {
    init(n, bins);
}

bool HistogramSimilarity::init(int n, int bins) {
    rows_ = 0;
    // A failed check leaves an empty table: bins and pair count become 0 and the table is reset
    // for 0 dimensions.
    const bool usable = n > 0 && bins > 0 && n <= kMostDimensions && fits(n, bins);
    bins_ = usable ? bins : 0;
    pairCount_ = usable ? n * (n + 1) / 2 : 0;
    histograms_.assign(static_cast<std::size_t>(pairCount_) * static_cast<std::size_t>(bins_), 0.0);
    resetTable(usable ? n : 0, 1.0);
    pending_.assign(static_cast<std::size_t>(n_) * kBlockRows, 0.0);
    pendingRows_ = 0;
    return usable;
}

std::uint64_t HistogramSimilarity::bytesFor(int n, int bins) const {
    const std::uint64_t count = n > 0 ? static_cast<std::uint64_t>(n) : 0;
    const std::uint64_t binCount = bins > 0 ? static_cast<std::uint64_t>(bins) : 0;
    const std::uint64_t pairs = count * (count + 1) / 2;
    return DimensionSimilarity::bytesFor(n, bins) +
           (pairs * binCount + count * kBlockRows) * sizeof(double);
}

bool HistogramSimilarity::addRow(const std::vector<double>& values) {
    if (!accepts(values))
        return false;
    // Stored by dimension: dimension i owns a run of kBlockRows values, so row r of the block sits
    // at i x kBlockRows + r.
    for (int i = 0; i < n_; ++i)
        pending_[static_cast<std::size_t>(i) * kBlockRows + pendingRows_] = values[i];
    ++rows_;
    if (++pendingRows_ == kBlockRows)
        countPending();
    return true;
}

void HistogramSimilarity::countPending() {
    if (pendingRows_ == 0)
        return;
    const double scale = bins_;
    const int last = bins_ - 1;
    for (int i = 0; i < n_; ++i) {
        const double* a = &pending_[static_cast<std::size_t>(i) * kBlockRows];
        // The diagonal needs no differences, since every row adds to bin 0.
        histogram(pairIndex(i, i))[0] += pendingRows_;
        for (int j = i + 1; j < n_; ++j) {
            const double* b = &pending_[static_cast<std::size_t>(j) * kBlockRows];
            double* counts = histogram(pairIndex(i, j));
            for (int r = 0; r < pendingRows_; ++r) {
                // Scaling by the bin count maps a difference in [0, 1) to its bin: with 10 bins, a
                // difference of 0.37 gives 3.7 and bin 3, and a difference of 1 or more goes to
                // the last bin.
                const double d = std::fabs(a[r] - b[r]) * scale;
                // Written so that NaN fails the test and lands in the last bin too.
                counts[d < scale ? static_cast<int>(d) : last] += 1.0;
            }
        }
    }
    pendingRows_ = 0;
}

bool HistogramSimilarity::finish() {
    if (n_ < 1)
        return false;
    searchTopBins();
    return true;
}

double HistogramSimilarity::topBinsSum(int pair, int k) const {
    // Works on a copy because each chosen bin is zeroed so that the next largest one can be found.
    std::vector<double> counts(histogram(pair), histogram(pair) + bins_);
    double sum = 0.0;
    for (int taken = 0; taken < k; ++taken) {
        auto largest = std::max_element(counts.begin(), counts.end());
        if (*largest <= 0.0)
            break;
        sum += std::trunc(*largest);
        *largest = 0.0;
    }
    return sum;
}

bool HistogramSimilarity::applyTopBins(double f) {
    // Rows still waiting in the block are counted first, so the distances cover every row added.
    countPending();
    if (rows_ < 1)
        return false;
    // More than bins_ takes every bin; the bound keeps the conversion defined.
    const double scaled = bins_ * f;
    // With 20 bins and f = 0.25, scaled is 5 and the five fullest bins count; a negative or NaN f
    // gives k = 0 and so distance 1 for every pair.
    const int k = !(scaled > 0) ? 0 : scaled < bins_ ? static_cast<int>(scaled) : bins_;
    for (int i = 0; i < n_; ++i) {
        for (int j = i; j < n_; ++j)
            setPair(i, j, 1 - topBinsSum(pairIndex(i, j), k) / rows_);
    }
    return true;
}

// Only fractions that set the distances take part; the first of them wins ties.
template <class Apply, class Score>
HistogramSimilarity::Choice HistogramSimilarity::bestFraction(int tries, double step, Apply apply,
                                                              Score score) {
    // Starts at the first fraction, so a search in which no try succeeds still returns a usable
    // fraction, marked as not found.
    Choice best{step, 0.0, false};
    double f = step;
    for (int t = 0; t < tries; ++t) {
        if (apply(f)) {
            const double s = score();
            if (!best.found || s > best.score)
                best = {f, s, true};
        }
        f += step;
    }
    return best;
}

template <class Score> void HistogramSimilarity::searchTopBinsScoredBy(Score score) {
    const double step = 1.0 / bins_;
    // With 10 bins this tries 10 / 2 - 1 = 4 fractions, 0.1 to 0.4; with fewer than 4 bins nothing
    // is tried and 1 / bins is applied.
    const Choice best = bestFraction(
        bins_ / 2 - 1, step, [this](double f) { return applyTopBins(f); }, score);
    // Applied again because the table holds the last fraction tried, not necessarily the best one.
    applyTopBins(best.fraction);
}

void HistogramSimilarity::searchTopBins() {
    searchTopBinsScoredBy([this] { return offDiagonalVariance(); });
}

bool HistogramSimilarity::finishForDimension(int r) {
    if (n_ < 1)
        return false;
    searchTopBinsScoredBy([this, r] { return rowVariance(r); });
    return true;
}

namespace {

// The mean of the values and the sum of their squared deviations from it.
template <class Values> std::pair<double, double> MeanAndSquares(int count, Values values) {
    // With no values the mean and the squares are 0, which covers a single dimension, where there
    // is no off-diagonal pair.
    if (count < 1)
        return {0.0, 0.0};
    double sum = 0.0;
    values([&](double d) { sum += d; });
    const double mean = sum / count;
    double squares = 0.0;
    values([&](double d) { squares += (d - mean) * (d - mean); });
    return {mean, squares};
}

} // namespace

HistogramSimilarity::Spread HistogramSimilarity::offDiagonalSpread() const {
    auto [mean, squares] = MeanAndSquares(n_ * (n_ - 1) / 2, [this](auto visit) {
        for (int i = 0; i < n_; ++i) {
            for (int j = i + 1; j < n_; ++j)
                visit(distance(i, j));
        }
    });
    return {mean, squares};
}

double HistogramSimilarity::offDiagonalVariance() const {
    // The sum is not divided by a count; every candidate is scored over the same pairs, so the
    // ranking is unchanged.
    return offDiagonalSpread().squares;
}

double HistogramSimilarity::rowVariance(int r) const {
    if (r < 0 || r >= n_)
        return 0.0;
    return MeanAndSquares(n_ - 1,
                          [this, r](auto visit) {
                              for (int j = 0; j < n_; ++j) {
                                  if (j != r)
                                      visit(distance(r, j));
                              }
                          })
        .second;
}

double HistogramSimilarity::quantileDistance(int pair, int covered) const {
    const double* counts = histogram(pair);
    double sum = 0.0;
    int left = covered;
    // Takes items from the lowest bins upwards until covered items are taken, taking only part of
    // a bin that holds more than are left.
    for (int k = 0; k < bins_ && left > 0; ++k) {
        const double taken = std::min(counts[k], static_cast<double>(left));
        // Each item counts with the square of its bin index: 2 items in bin 0 and 1 in bin 3, with
        // covered = 3, give sqrt(9 / 3) / bins.
        sum += static_cast<double>(k) * k * taken;
        left -= static_cast<int>(taken);
    }
    return std::sqrt(sum / covered) / bins_;
}

bool HistogramSimilarity::applyQuantile(double f) {
    countPending();
    const double scaled = rows_ * f;
    // covered is f of the rows, truncated and at most all rows: 50 rows and f = 0.5 cover each
    // pair's 25 smallest differences.
    const int covered = !(scaled > 0) ? 0 : scaled < rows_ ? static_cast<int>(scaled) : rows_;
    if (covered < 1)
        return false;
    for (int i = 0; i < n_; ++i) {
        for (int j = i; j < n_; ++j)
            setPair(i, j, quantileDistance(pairIndex(i, j), covered));
    }
    return true;
}

HistogramSimilarity::Choice HistogramSimilarity::bestQuantile() {
    return bestFraction(
        10, 0.1, [this](double f) { return applyQuantile(f); },
        [this] { return offDiagonalVariance(); });
}

void HistogramSimilarity::searchQuantile() {
    applyQuantile(bestQuantile().fraction);
}

void HistogramSimilarity::searchBoth() {
    const Choice quantile = bestQuantile();
    const Choice topBins = bestFraction(
        49, 0.01, [this](double f) { return applyTopBins(f); },
        [this] { return offDiagonalVariance(); });
    // On equal scores the quantile result is kept; the top-bin result is taken whenever no
    // quantile fraction set the distances.
    if (!quantile.found || topBins.score > quantile.score)
        applyTopBins(topBins.fraction);
    else
        applyQuantile(quantile.fraction);
}

void HistogramSimilarity::capDistances() {
    if (n_ < 2)
        return;
    const Spread spread = offDiagonalSpread();
    const double cap = spread.mean + std::sqrt(spread.squares / (pairCount_ - 1));
    if (cap >= 1)
        return;
    for (int i = 0; i < n_; ++i) {
        for (int j = i + 1; j < n_; ++j) {
            if (distance(i, j) > cap)
                setPair(i, j, cap);
        }
    }
}
