#include "manager/ScaledPositions.h"

#include "layout/MdsLayout.h"
#include "manager/DistanceTriangle.h"

#include <memory>

namespace {

// Runs `layout` over x and y arrays of n points; on success they become `points`. The arrays
// start unwritten: a layout writes them only once it is done, so that their pages need no
// memory while it takes its own.
template <class Layout> int ScaleInto(long n, std::vector<Point2d>& points, Layout layout) {
    const std::size_t count = static_cast<std::size_t>(n);
    const std::unique_ptr<double[]> x(new double[count]), y(new double[count]);
    double* out[2] = {x.get(), y.get()};
    const int result = layout(out);
    if (result != MDS_LAYOUT_OK)
        return result;
    points.resize(count);
    for (std::size_t i = 0; i < count; ++i)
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
