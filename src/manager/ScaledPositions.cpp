#include "manager/ScaledPositions.h"

#include "layout/MdsLayout.h"
#include "manager/DistanceTriangle.h"

namespace {

// Runs `layout` over x and y arrays of n points; on success they become `points`.
template <class Layout> int ScaleInto(long n, std::vector<Point2d>& points, Layout layout) {
    std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    double* out[2] = {x.data(), y.data()};
    const int result = layout(out);
    if (result != MDS_LAYOUT_OK)
        return result;
    points.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        points[i] = Point2d(x[i], y[i]);
    return result;
}

} // namespace

bool ScalePoints(int n, double** rows, int bonds, int iterations, std::vector<Point2d>& points) {
    return n >= 1 && ScaleInto(n, points, [&](double** out) {
                         return mds_layout(n, 1, rows, 2, out, bonds, iterations, 0);
                     }) == MDS_LAYOUT_OK;
}

int ScaleDistances(const PointDistances& distances, int bonds, int iterations,
                   const MdsProgress& progress, std::vector<Point2d>& points) {
    return ScaleInto(distances.count(), points, [&](double** out) {
        return mds_layout_of_distances(distances, 2, out, bonds, iterations, progress);
    });
}

void PlaceInOrder(PositionMap& positions, const std::vector<Point2d>& points) {
    for (std::size_t i = 0; i < points.size(); ++i)
        positions[static_cast<int>(i)] = points[i];
}

void ScaleOnto(PositionMap& positions, const std::vector<int>& ids, DistanceTriangle& triangle,
               int bonds, int iterations) {
    std::vector<Point2d> points;
    if (!ScalePoints(triangle.count(), triangle.rows(), bonds, iterations, points))
        return;
    for (std::size_t i = 0; i < points.size() && i < ids.size(); ++i)
        positions[ids[i]] = points[i];
}
