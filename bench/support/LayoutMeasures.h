#pragma once

#include "layout/PointDistances.h"

#include <vector>

// How well a plane layout keeps given distances, as the layout benchmarks measure it.
namespace bench {

struct PlaneLayout {
    std::vector<double> x, y;
    double distance(long i, long j) const;
};

// Kruskal's stress-1 with the layout's distances scaled by the factor that minimises it.
double StressAfterScaling(const PointDistances& distances, const PlaneLayout& layout);

// Trustworthiness at k: how far outside their given k nearest lie the layout's k nearest.
double Trustworthiness(const PointDistances& distances, const PlaneLayout& layout, int k);

// Both measures on a fixed random subsample of at most `size` points, neighbours found exactly
// among the subsample, so that a layout of a million points is measured in seconds.
struct SubsampleQuality {
    long points = 0;
    double stress = 0, trust = 0;
};
SubsampleQuality MeasureSubsample(const PointDistances& distances, const PlaneLayout& layout,
                                  long size = 5000, unsigned seed = 5);

} // namespace bench
