#pragma once

#include "layout/MdsDb.h"
#include "layout/MdsPairRandom.h"

// The spring passes of mds_layout. Every bond acts on both of its points: each pass walks
// the points, and for each point its near bonds (its nearest partners by given distance)
// and as many far bonds, drawn anew at random in every pass, each move both ends of the
// bond along it, toward the length the bond is given, by a share that shrinks from pass
// to pass. This lowers the raw stress, the sum of squared differences between layout
// and given distances, that Kruskal's stress-1 measures.

// Near bonds of every point from the lower triangle (dist[i][j], j < i): its
// max(1, bonds / 2) nearest partners (fewer when n is small), into slots 0.. of its rows
// of the record's bond tables, nearest first; bond_count holds how many. 0 when memory
// runs out.
int near_bonds_both_ends(MdsDb* db, double** dist);

// Runs the record's iteration limit of passes over its current positions, which need
// near_bonds_both_ends first. 0 when memory runs out, leaving the positions as they were.
int pair_spring_passes(MdsDb* db, double** dist, MdsPairRandom& random);
