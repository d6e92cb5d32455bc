#pragma once

#include "layout/MdsPairSprings.h"
#include "layout/PointDistances.h"

#include <vector>

// Every point's nearest among the sampled points of a layout that places a sample first:
// sampled point s is point s * stride, and `sampleNear` holds the sample's near bonds in its own
// numbering. A point is compared with the sampled points numbered near it and with their near
// partners, so that it meets some hundred sampled points, not all of them.
struct NearestSampled {
    std::vector<int> sampled; // the nearest sampled point of each point, by its sample number
    std::vector<float> given; // the distance of each point to it
};
NearestSampled nearest_sampled(const PointDistances& distances, long stride,
                               const BondSweeps& sampleNear);
