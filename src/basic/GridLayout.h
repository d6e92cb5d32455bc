#pragma once

// Cell layouts of n points in the unit square; x and y receive n centres each. Both place
// nothing for n < 1 and then give cells of size 0.

// columns := floor(sqrt(n)), rows := enough for n; point i sits in the centre of cell
// (row i div columns, column i mod columns): the rows fill from the first one on.
void grid_layout(int n, double x[], double y[], double& cellWidth, double& cellHeight);

// A square spiral outwards from the middle cell of a side x side grid, side := ceil(sqrt(n)),
// stepping up, left, down, right and turning after runs of 1, 1, 2, 2, 3, 3, ... cells. The
// cells are 1 / side wide and 1 / floor(sqrt(n)) high.
void spiral_layout(int n, double x[], double y[], double& cellWidth, double& cellHeight);
