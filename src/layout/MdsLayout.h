#pragma once

#include "layout/MdsDb.h"

// The one entry of the scaling engine for the rest of the program: a spring-model layout
// of n points from their distance matrix. It starts from classical scaling (or the given
// coordinates) and runs maxIter passes of the pair springs (MdsPairSprings.h): each
// point's bonds / 2 nearest partners and as many random ones, every bond moving both of
// its points. The seed of the library's generator decides the random draws, so the same
// seed gives the same layout.

// Results of mds_layout. Every failure leaves out untouched.
constexpr int MDS_LAYOUT_OK = 0;
// Bad counts, null arrays, or a distance (or given start coordinate) that is not finite.
constexpr int MDS_LAYOUT_INVALID_INPUT = 1;
constexpr int MDS_LAYOUT_OUT_OF_MEMORY = 2;
// The iteration ran off to infinity (distances too large for the layout's arithmetic).
constexpr int MDS_LAYOUT_DIVERGED = 3;

// dist is n x n; only its lower triangle (dist[i][j], j < i) is read. out is displayDims
// (1 to 8) arrays of n doubles that receive the layout, every coordinate in [0.01, 0.99];
// when useGiven is nonzero they also hold the start coordinates. bonds (at least 1) are
// the bonds per point and maxIter (at least 0) the passes. dataDims (at least 1) only
// sizes tables that the matrix road does not read.
int mds_layout(int n, int dataDims, double** dist, int displayDims, double** out, int bonds,
               int maxIter, int useGiven);

// The record of one matrix layout with its settings, tables and the near and far bonds of
// bonds_from_matrix, ready for start coordinates and mds_iterate, the engine's own
// one-sided spring model; null when memory runs out. The arguments must be valid for
// mds_layout. The caller releases it with mds_db_delete.
MdsDb* mds_layout_prepare(int n, int dataDims, double** dist, int displayDims, int bonds,
                          int maxIter);
