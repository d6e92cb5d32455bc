#pragma once

#include "layout/MdsMemory.h"
#include "layout/MdsPairRandom.h"
#include "layout/MdsProgress.h"
#include "layout/PointDistances.h"

// The spring passes of the layout entries. Every bond acts on both of its points: each
// point has its bonds / 2 nearest partners by given distance as near bonds and the rest
// (at least one) as random far bonds, of which every pass redraws one in eight. Each pass
// moves both ends of every bond by a share that shrinks from pass to pass: a near bond pulls
// its ends together, the harder the nearer its partner (toward its given length where the near
// partners are half of all partners or more), and a far bond moves its ends toward
// the length it is given, pushing them apart by the whole share and pulling them together by
// less. The far bonds of a run of up to 64 points side by side go to a run of as many partners
// side by side at a random shift (runs of one point among a few thousand), so that a pass reads
// the partners' positions in runs however many points there are. This lowers the raw stress,
// the sum of squared differences between layout and given distances, which Kruskal's stress-1
// measures, and keeps each point's nearest partners nearest in the layout: the near bonds keep
// neighbourhoods, the far ones the layout's overall shape and points that are not alike apart.
// A third kind, the intruder bonds, joins every few passes each point to those of its nearest
// points in the layout that are not its near partners; pulled as the far bonds are, they push
// these out of the neighbourhood, which random far bonds would reach only by chance.

// The near bonds of each of n points of a layout with `bonds` bonds per point: bonds / 2,
// at least 1, at most n - 1.
int near_bond_count(long n, int bonds);

// The near bonds of every point, point by point: slot k of point i at i * slots + k, nearest
// first, as the search for them keeps them. The given lengths, by which the search compares
// partners, are floats: a million points have tens of millions of bonds.
struct BondSweeps {
    BondSweeps(long points, int slotCount)
        : n(points), slots(slotCount), partner(static_cast<size_t>(points) * slotCount),
          given(static_cast<size_t>(points) * slotCount) {}
    // The bonds without their arrays yet, which make() takes: a search that needs much memory
    // of its own takes them once it has released it.
    struct Later {};
    BondSweeps(long points, int slotCount, Later) : n(points), slots(slotCount) {}
    bool made() const { return partner.data() && given.data(); }
    // Takes the arrays unless they are there; whether they are.
    bool make() {
        if (!made()) {
            partner = MdsArray<int>(static_cast<size_t>(n) * slots);
            given = MdsArray<float>(static_cast<size_t>(n) * slots);
        }
        return made();
    }

    long n;
    int slots;
    MdsArray<int> partner;
    MdsArray<float> given;
};

// The near bonds of every point found among all pairs: its `near.slots` nearest partners,
// equal distances by partner. For as many points as a matrix of their distances holds.
// 0 when memory runs out.
int near_bonds_of_all_pairs(const PointDistances& distances, BondSweeps& near);

// Whether the passes pull the near bonds of `points` points with `slots` near slots each toward
// their given lengths: only where near partners are half of all partners or more, as among a
// few dozen points. Elsewhere they pull them toward 0 and never read the lengths.
bool near_lengths_pulled(long points, int slots);

// Whether the passes push out the points that lie among a point's nearest in the layout but are
// not its near partners (IntruderBonds): where the passes lay out points from a start far from
// their end, this keeps neighbourhoods apart; where they settle points set beside their
// neighbours already, it unsettles them.
enum class Intruders { PushedOut, Left };

// Runs `passes` passes over `positions` (a row of dims doubles per point) with the near
// bonds and the far ones the passes draw for `bonds` bonds per point. The first pass removes
// `firstShare` of each bond's error (at most 1), the last one a thousandth: positions that are
// already close to their place want no large steps. Intruders are pushed out only where the
// near bonds are pulled toward 0. MDS_LAYOUT_OK, or MDS_LAYOUT_OUT_OF_MEMORY or
// MDS_LAYOUT_CANCELLED with the positions as they were.
int pair_spring_passes(const PointDistances& distances, const BondSweeps& near, int bonds,
                       long passes, int dims, double** positions, MdsPairRandom& random,
                       const MdsProgress& progress, double firstShare = 1.0,
                       Intruders intruders = Intruders::PushedOut);
