#pragma once

#include "layout/MdsDb.h"
#include "layout/MdsPairRandom.h"

// The spring passes of mds_layout. Every bond acts on both of its points: each point has
// its bonds / 2 nearest partners by given distance as near bonds and the rest (at least
// one) as random far bonds, of which every pass redraws one in eight; each pass pulls
// both ends of every bond toward the length it is given by a share that shrinks from
// pass to pass. This lowers the raw stress, the sum of squared differences between
// layout and given distances, which Kruskal's stress-1 measures: the near bonds keep
// neighbourhoods, the far ones the layout's overall shape.

// Near bonds of every point from the lower triangle (dist[i][j], j < i): its
// max(1, bonds / 2) nearest partners (fewer when n is small), into slots 0.. of its rows
// of the record's bond tables, nearest first; bond_count holds how many. 0 when memory
// runs out.
int near_bonds_both_ends(MdsDb* db, double** dist);

// Runs the record's iteration limit of passes over its current positions, which need
// near_bonds_both_ends first. 0 when memory runs out, leaving the positions as they were.
int pair_spring_passes(MdsDb* db, double** dist, MdsPairRandom& random);
