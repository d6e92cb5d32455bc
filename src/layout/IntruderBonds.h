#pragma once

#include "layout/MdsMemory.h"
#include "layout/MdsPairSprings.h"
#include "layout/PointDistances.h"

class WorkerPool;

// Bonds of each point to the points that lie nearest it in the layout but are not among its
// near partners: points that are not alike and yet side by side, the intruders into its
// neighbourhood. The passes pull them toward their given lengths as they do the far bonds, which
// pushes them out. The layout moves, so the passes find them again every few passes.
struct IntruderBonds {
    IntruderBonds(long points, int slotCount)
        : n(points), slots(slotCount), partner(static_cast<size_t>(points) * slotCount),
          given(static_cast<size_t>(points) * slotCount) {}
    bool made() const { return partner.data() && given.data(); }

    long n;
    int slots;
    // Slot k of point i at i * slots + k; a point with fewer intruders has -1 after its last.
    MdsArray<int> partner;
    MdsArray<float> given;
};

// Finds them for the positions `at` (dims floats per point, dims >= 1): of the bonds.slots
// points nearest each point along two space-filling curves through the layout, those that are
// not its near partners. The curves find most of the nearest points, which serves the passes
// as well as all of them would, and a search of the plane would cost more than the passes.
// False when memory runs out.
bool find_intruder_bonds(const PointDistances& distances, const BondSweeps& near, const float* at,
                         int dims, IntruderBonds& bonds, WorkerPool& pool);
