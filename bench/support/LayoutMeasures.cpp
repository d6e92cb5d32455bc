#include "support/LayoutMeasures.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <utility>

namespace bench {

namespace {

// The points members[p] of another's distances as points p.
class SubsetDistances : public PointDistances {
public:
    SubsetDistances(const PointDistances& all, std::vector<long> members)
        : all_(all), members_(std::move(members)) {}
    long count() const override { return static_cast<long>(members_.size()); }
    double between(long i, long j) const override {
        return all_.between(members_[static_cast<size_t>(i)], members_[static_cast<size_t>(j)]);
    }

private:
    const PointDistances& all_;
    std::vector<long> members_;
};

} // namespace

double PlaneLayout::distance(long i, long j) const {
    return std::hypot(x[static_cast<size_t>(i)] - x[static_cast<size_t>(j)],
                      y[static_cast<size_t>(i)] - y[static_cast<size_t>(j)]);
}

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
    if (layoutSquares <= 0 || givenSquares <= 0) {
        return 1.0;
    }
    return std::sqrt(std::max(0.0, 1.0 - cross * cross / (layoutSquares * givenSquares)));
}

double Trustworthiness(const PointDistances& distances, const PlaneLayout& layout, int k) {
    const long n = distances.count();
    std::vector<std::pair<double, long>> shown(static_cast<size_t>(n - 1));
    std::vector<double> given(static_cast<size_t>(n - 1)), nearest;
    double penalty = 0;
    for (long i = 0; i < n; ++i) {
        for (long j = 0, slot = 0; j < n; ++j) {
            if (j != i) {
                shown[static_cast<size_t>(slot)] = {layout.distance(i, j), j};
                given[static_cast<size_t>(slot++)] = distances.between(i, j);
            }
        }
        std::nth_element(shown.begin(), shown.begin() + k, shown.end());
        nearest = given;
        std::nth_element(nearest.begin(), nearest.begin() + (k - 1), nearest.end());
        const double kth = nearest[static_cast<size_t>(k - 1)];
        for (int m = 0; m < k; ++m) {
            const double d = distances.between(i, shown[static_cast<size_t>(m)].second);
            if (d <= kth) {
                continue;
            }
            long rank = 1; // 1-based rank of the neighbour among i's given distances
            for (double other : given) {
                rank += other < d;
            }
            penalty += static_cast<double>(rank - k);
        }
    }
    return 1.0 - 2.0 / (static_cast<double>(n) * k * (2.0 * n - 3.0 * k - 1.0)) * penalty;
}

SubsampleQuality MeasureSubsample(const PointDistances& distances, const PlaneLayout& layout,
                                  long size, unsigned seed) {
    const long n = distances.count();
    std::vector<long> members(static_cast<size_t>(n));
    std::iota(members.begin(), members.end(), 0L);
    if (size < n) {
        std::mt19937_64 random(seed);
        std::shuffle(members.begin(), members.end(), random);
        members.resize(static_cast<size_t>(size));
    }
    PlaneLayout sampled;
    for (long m : members) {
        sampled.x.push_back(layout.x[static_cast<size_t>(m)]);
        sampled.y.push_back(layout.y[static_cast<size_t>(m)]);
    }
    const SubsetDistances subset(distances, std::move(members));
    SubsampleQuality quality;
    quality.points = subset.count();
    quality.stress = StressAfterScaling(subset, sampled);
    quality.trust = quality.points > 10 ? Trustworthiness(subset, sampled, 10) : 1.0;
    return quality;
}

} // namespace bench
