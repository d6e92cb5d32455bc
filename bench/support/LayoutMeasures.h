#pragma once

#include "layout/PointDistances.h"

#include <utility>
#include <vector>

// How well a plane layout keeps given distances, as the layout benchmarks measure it.
namespace bench {

struct PlaneLayout {
    std::vector<double> x, y;
    double distance(long i, long j) const;
    // The layout of the points members[0], members[1], ... of this one.
    PlaneLayout of(const std::vector<long>& members) const;
};

// Some points of another's distances: point p is point members[p] of those.
class SubsetDistances : public PointDistances {
public:
    SubsetDistances(const PointDistances& all, std::vector<long> members)
        : all_(all), members_(std::move(members)) {}
    long count() const override { return static_cast<long>(members_.size()); }
    double between(long i, long j) const override {
        return all_.between(members_[static_cast<size_t>(i)], members_[static_cast<size_t>(j)]);
    }
    const std::vector<long>& members() const { return members_; }

private:
    const PointDistances& all_;
    std::vector<long> members_;
};

// The measures' subsample of n points: at most 5,000 of them, drawn by a generator of its own
// and in their order, so that every layout of the same points is measured on the same ones.
std::vector<long> Subsample(long n);

// Kruskal's stress-1 with the layout's distances scaled by the factor that minimises it.
double StressAfterScaling(const PointDistances& distances, const PlaneLayout& layout);

// Trustworthiness at k: how far outside their given k nearest lie the layout's k nearest.
// Equal given distances rank by point, as scikit-learn's ranks them by its sort: presence
// distances have many, and the figures are then those its trustworthiness gives the peers.
double Trustworthiness(const PointDistances& distances, const PlaneLayout& layout, int k);

// Both measures on the subsample, neighbours found exactly among its points, so that a layout
// of a million points is measured in seconds.
struct SubsampleQuality {
    long points = 0;
    double stress = 0, trust = 0;
};
SubsampleQuality MeasureSubsample(const PointDistances& distances, const PlaneLayout& layout);

} // namespace bench
