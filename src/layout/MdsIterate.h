#pragma once

#include "layout/MdsDb.h"

// The spring-model iteration: every step moves each point along the sum of its bonds,
// each weighted by its stress term.

// Runs the record's iteration limit of steps.
void mds_iterate(MdsDb* db);
void mds_step(MdsDb* db);
void bond_low_distances(MdsDb* db, MdsTable* positions, MdsTable* partners,
                        MdsTable* layoutDistances);
void bond_stress_terms(MdsDb* db, MdsTable* distances, MdsTable* layoutDistances, MdsTable* terms);
void update_positions(MdsDb* db, MdsTable* previous, MdsTable* current, MdsTable* terms,
                      MdsTable* partners, double step, double noise);

// Start positions by the coordinate init mode: 0 random in [-0.5, 0.5), 2 from the data.
void init_coordinates(MdsDb* db);
// Current position d of point i := out[d][i].
void copy_coordinates_in(MdsDb* db, double** out);
// out[d][i] := current position d of point i, each dimension mapped onto [0.01, 0.99]; a
// dimension in which all points coincide is placed at 0.5.
void copy_coordinates_out(MdsDb* db, double** out);
// The same for a table of positions, one row per point and one column per dimension.
void table_coordinates_out(const MdsTable* positions, double** out);
// 1 when every entry of the double table is a finite number.
int table_finite(const MdsTable* table);

// Frame history, kept while the interpolate flag is set.
void rotate_history(MdsDb* db);
// Catmull-Rom blend of the last four frames into the interpolated table.
void interpolate_frames(MdsDb* db);
