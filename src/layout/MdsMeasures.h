#pragma once

#include "layout/MdsTable.h"

// Whole-layout measures and pair searches. A measure compares, for every pair of rows,
// the data distance in table A (under the mask) with the layout distance in position
// table B (under display_mask); it is 0 for a null table or unequal row counts.

using MdsLayoutStressFn = double (*)(const MdsTable* a, const MdsTable* b, const int* mask);
extern MdsLayoutStressFn layout_stress_fn;

// Codes: 0 and 1 Kruskal, 3 Sammon, 4 J_ee, 5 J_ff, 6 J_ef, any other the relative measure.
void select_layout_stress(int code);

double layout_stress_kruskal(const MdsTable* a, const MdsTable* b, const int* mask);
double layout_stress_sammon(const MdsTable* a, const MdsTable* b, const int* mask);
double layout_stress_relative(const MdsTable* a, const MdsTable* b, const int* mask);
double layout_stress_jee(const MdsTable* a, const MdsTable* b, const int* mask);
double layout_stress_jff(const MdsTable* a, const MdsTable* b, const int* mask);
double layout_stress_jef(const MdsTable* a, const MdsTable* b, const int* mask);
double shepard_correlation(const MdsTable* a, const MdsTable* b, const int* mask);

// Kruskal stress-1 of a position table against a distance matrix whose lower triangle
// (dist[i][j], j < i) holds the given distances: over every pair when samples is 0,
// else over that many random pairs.
double matrix_stress_kruskal(double** dist, const MdsTable* positions, long samples);

// Mean distance over all pairs of rows; 0 for fewer than two rows.
double mean_pair_distance(const MdsTable* table, const int* mask);
// The pair (first < second) of largest (smallest) distance, the first found on ties.
double farthest_pair(const MdsTable* table, const int* mask, int* first, int* second);
double closest_pair(const MdsTable* table, const int* mask, int* first, int* second);
// The earlier row (index below i) nearest to (farthest from) row i; the partner is set
// only when there is an earlier row.
double nearest_earlier_point(const MdsTable* table, const int* mask, int i, int* partner);
double farthest_earlier_point(const MdsTable* table, const int* mask, int i, int* partner);
