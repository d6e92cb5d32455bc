#pragma once

#include "basic/LayoutMaps.h"
#include "layout/MdsProgress.h"

#include <vector>

class DistanceTriangle;
class PointDistances;

// Positions in the unit square from distances, by the spring-model scaling engine.

// Scales n points from the distances below the diagonal (rows[i][j], j < i): true with a
// position in [0.01, 0.99] x [0.01, 0.99] for every point; false, with `points` as it was, when
// the computation fails.
bool ScalePoints(int n, double** rows, int bonds, int iterations, std::vector<Point2d>& points);

// The same for distances asked for pair by pair, without a matrix of them; `progress` may stop
// it. The engine's result (MdsLayoutResult.h): `points` is set only when it is MDS_LAYOUT_OK.
int ScaleDistances(const PointDistances& distances, int bonds, int iterations,
                   const MdsProgress& progress, std::vector<Point2d>& points);

// Point i goes to key i.
void PlaceInOrder(PositionMap& positions, const std::vector<Point2d>& points);

// Scales the triangle's points and places point i at key ids[i] (ids holds one key per
// point); the positions stay as they are when the scaling fails.
void ScaleOnto(PositionMap& positions, const std::vector<int>& ids, DistanceTriangle& triangle,
               int bonds, int iterations);
