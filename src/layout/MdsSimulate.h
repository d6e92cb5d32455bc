#pragma once

struct MdsDb;

// Simulated data sets by the record's data source code: 2 a triangle, 3 a cube, 4 a
// four-dimensional hypercube, 6 a tetrahedron, 5 and any other code random clusters of
// the given size. The data are then prepared for the layout like a loaded file.

// Sends "Error generating simulated data" when simulate_data fails.
void load_simulated_data(MdsDb* db, int dimensions, int points, int clusters);
// 1 when made; 0 for a null record, counts below 1 for random clusters or a failed
// allocation, which leaves the record without tables.
int simulate_data(MdsDb* db, int dimensions, int points, int clusters);
