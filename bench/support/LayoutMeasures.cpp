/*
 * Scores how well a plane layout keeps given point distances: Kruskal stress after best scaling,
 * and trustworthiness of the k nearest neighbours. Subsample picks at most 5,000 point indices
 * with a partial shuffle under a fixed seed. SubsetDistances and PlaneLayout::of renumber the
 * distances and positions to those indices. MeasureSubsample runs both measures on that pair.
 * Trustworthiness takes time of order k times n squared, which the subsample keeps bounded.
 */
#include "support/LayoutMeasures.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bench {

namespace {

constexpr long kSubsample = 5000;

} // namespace

double PlaneLayout::distance(long i, long j) const {
    return std::hypot(x[static_cast<size_t>(i)] - x[static_cast<size_t>(j)],
                      y[static_cast<size_t>(i)] - y[static_cast<size_t>(j)]);
}

PlaneLayout PlaneLayout::of(const std::vector<long>& members) const {
    PlaneLayout part;
    for (long m : members) {
        part.x.push_back(x[static_cast<size_t>(m)]);
        part.y.push_back(y[static_cast<size_t>(m)]);
    }
    return part;
}

std::vector<long> Subsample(long n) {
    std::vector<long> points(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        points[static_cast<size_t>(i)] = i;
    }
    // A partial Fisher–Yates shuffle: only the first `kept` slots are drawn, each from the part
    // not yet drawn.
    const long kept = std::min(n, kSubsample);
    std::mt19937_64 random(5000);
    for (long i = 0; i < kept; ++i) {
        std::swap(points[static_cast<size_t>(i)],
                  points[static_cast<size_t>(i + static_cast<long>(random() % (n - i)))]);
    }
    points.resize(static_cast<size_t>(kept));
    // Sorting keeps the chosen points in their original order, which the header promises.
    std::sort(points.begin(), points.end());
    return points;
}

// The scale s that minimises the sum of (given - s*shown)^2 is cross/layoutSquares. The residual
// left, relative to givenSquares, is 1 - cross²/(layoutSquares·givenSquares). For example, a
// layout at exactly half the given distances has cross = G/2 and layoutSquares = G/4, so the
// stress is 0.
double StressAfterScaling(const PointDistances& distances, const PlaneLayout& layout) {
    double cross = 0, layoutSquares = 0, givenSquares = 0;
    for (long i = 1; i < distances.count(); ++i) {
        for (long j = 0; j < i; ++j) {
            const double given = distances.between(i, j), shown = layout.distance(i, j);
            cross += given * shown;
            layoutSquares += shown * shown;
            givenSquares += given * given;
        }
    }
    // All layout points coinciding, or all given distances being zero, leaves no scale to fit;
    // this counts as the worst stress.
    if (layoutSquares <= 0 || givenSquares <= 0) {
        return 1.0;
    }
    // max stops rounding from pushing a near-zero residual below zero before the square root.
    return std::sqrt(std::max(0.0, 1.0 - cross * cross / (layoutSquares * givenSquares)));
}

double Trustworthiness(const PointDistances& distances, const PlaneLayout& layout, int k) {
    const long n = distances.count();
    std::vector<std::pair<double, long>> shown(static_cast<size_t>(n - 1));
    std::vector<double> given(static_cast<size_t>(n));
    double penalty = 0;
    for (long i = 0; i < n; ++i) {
        for (long j = 0, slot = 0; j < n; ++j) {
            // Giving the point itself an infinite distance means it never ranks ahead of any
            // neighbour in the rank loop below.
            given[static_cast<size_t>(j)] = j == i ? INFINITY : distances.between(i, j);
            if (j != i) {
                shown[static_cast<size_t>(slot++)] = {layout.distance(i, j), j};
            }
        }
        // Moves the k nearest by layout distance into the first k slots, in no order. This needs k
        // < n, which MeasureSubsample ensures.
        std::nth_element(shown.begin(), shown.begin() + k, shown.end());
        for (int m = 0; m < k; ++m) {
            const long neighbour = shown[static_cast<size_t>(m)].second;
            const double d = given[static_cast<size_t>(neighbour)];
            long rank = 1; // 1-based rank of the neighbour among i's given distances
            for (long j = 0; j < n; ++j) {
                const double other = given[static_cast<size_t>(j)];
                // Ties are broken by index. If point 1 and the neighbour, point 3, are both at
                // given distance 0.5, point 1 counts ahead of it and pushes point 3's rank up by
                // one.
                rank += other < d || (other == d && j < neighbour);
            }
            // Only layout neighbours that rank beyond the k truly nearest add a penalty, equal to
            // how far beyond they rank.
            penalty += static_cast<double>(std::max(0L, rank - k));
        }
    }
    // With no intrusions the penalty is 0 and the result is 1; the factor scales the penalty by n,
    // k and the number of possible ranks.
    return 1.0 - 2.0 / (static_cast<double>(n) * k * (2.0 * n - 3.0 * k - 1.0)) * penalty;
}

SubsampleQuality MeasureSubsample(const PointDistances& distances, const PlaneLayout& layout) {
    const SubsetDistances subset(distances, Subsample(distances.count()));
    const PlaneLayout part = layout.of(subset.members());
    SubsampleQuality quality;
    quality.points = subset.count();
    quality.stress = StressAfterScaling(subset, part);
    // Trustworthiness at 10 needs at least 11 points; smaller subsamples score 1.
    quality.trust = quality.points > 10 ? Trustworthiness(subset, part, 10) : 1.0;
    return quality;
}

} // namespace bench
