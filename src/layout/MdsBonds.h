#pragma once

#include "layout/MdsDb.h"

// Bond building. Each point has bonds_per_datum slots, row i of the bond tables: with b
// slots and h = b / 2, slots 0..h-1 hold its nearest partners in ascending order of
// distance and slots h..b-1 its farthest in descending order. One count per point covers
// both halves, so a far bond offered while the near half is not yet full lands at the
// first free slot.

using MdsBondOrder = int (*)(double x, double y);
using MdsBondInsertFn = int (*)(double* distances, long* partners, int lo, int hi, int partner,
                                double d, int* count, double* evictedDistance, int* evictedPartner,
                                MdsBondOrder before);
extern MdsBondInsertFn bond_insert_fn;

// Places (partner, d) into slots [lo, hi) of one row, behind the bonds that come before
// it or are equal to it. Returns 1 when placed; a bond pushed out of slot hi-1 is
// reported through the eviction outputs when they are given.
int insert_bond_sorted(double* distances, long* partners, int lo, int hi, int partner, double d,
                       int* count, double* evictedDistance, int* evictedPartner,
                       MdsBondOrder before);
// 1 when x < y, also when either is not a number.
int bond_nearer(double x, double y);
// 1 when x > y.
int bond_farther(double x, double y);

// Bonds from a distance matrix whose lower triangle (dist[i][j], j < i) is read.
void bonds_from_matrix(MdsDb* db, double** dist);
// The same over the distances of the data table's rows.
void near_far_bonds_from_data(MdsDb* db, MdsTable* data, MdsTable* bondDistances,
                              MdsTable* bondPartners, int bonds, const int* mask, int selectMode,
                              MdsPairStats* stats);
// Nearest and farthest earlier point, then random earlier points.
void attractor_bonds(MdsDb* db, MdsTable* data, MdsTable* bondDistances, MdsTable* bondPartners,
                     int bonds, const int* mask, MdsPairStats* stats);
// Bonds of the record's data table by its distance function and attractor select mode.
void bonds_from_data(MdsDb* db);
