#pragma once

#include "layout/MdsDb.h"
#include "layout/MdsLayoutResult.h"
#include "layout/MdsProgress.h"
#include "layout/PointDistances.h"

// The entries of the scaling engine for the rest of the program: a spring-model layout of
// n points from their distances. It starts from classical scaling (or the given
// coordinates) and runs maxIter passes of the pair springs (MdsPairSprings.h): each
// point's bonds / 2 nearest partners and as many random ones, every bond moving both of
// its points. The seed of the library's generator decides the random draws, so the same
// seed gives the same layout.

// dist is n x n; only its lower triangle (dist[i][j], j < i) is read. out is displayDims
// (1 to 8) arrays of n doubles that receive the layout, every coordinate in [0.01, 0.99];
// when useGiven is nonzero they also hold the start coordinates. bonds (at least 1) are
// the bonds per point and maxIter (at least 0) the passes. dataDims (at least 1) only
// sizes tables that the matrix road does not read. The near bonds are the nearest
// partners among all pairs.
int mds_layout(int n, int dataDims, double** dist, int displayDims, double** out, int bonds,
               int maxIter, int useGiven);

// The same layout of distances asked for pair by pair, for as many points as memory holds
// a few dozen bonds of: time and memory grow with n log n and n, not with the pairs. Up to
// a few thousand points the near bonds are found among all pairs, beyond by neighbour
// descent (NearNeighbours.h). The distances must be finite; out is as for mds_layout,
// always with a start of its own. `progress` is told the share done as the layout goes
// and may stop it (MDS_LAYOUT_CANCELLED).
int mds_layout_of_distances(const PointDistances& distances, int displayDims, double** out,
                            int bonds, int maxIter, const MdsProgress& progress);
