#pragma once

#include "layout/MdsPairRandom.h"
#include "layout/PointDistances.h"

// Start positions by classical scaling: the leading eigenvectors of the double-centred
// matrix of squared distances, each scaled by the square root of its eigenvalue. The
// eigenvectors are found among up to 64 pivots, spread over the data by taking each next
// pivot farthest from those chosen, by power iterations on their small matrix; every
// point is then placed from its squared distances to the pivots, which is exact for
// points of a Euclidean space of at most the pivot count's dimension. With no more
// points than pivots it is classical scaling of the whole matrix. A dimension without
// spread (eigenvalue not positive) gets small random coordinates. It asks for the
// distances of every point to the pivots alone, so its cost grows with the points, not
// with their pairs. positions is count() rows of dims doubles. 0 when memory runs out.
int classical_start(const PointDistances& distances, int dims, double** positions,
                    MdsPairRandom& random);
