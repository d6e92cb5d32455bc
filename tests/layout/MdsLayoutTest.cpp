/*
 * Tests for mds_layout and mds_layout_of_distances. Each test builds points that are uniform,
 * clustered or planar, turns them into pairwise distances, and lays them out into x and y columns
 * pre-filled with -7. The tests then check the margins, that a reseeded generator repeats a layout
 * exactly, that bad input is rejected, that memory is returned, that the progress callback can
 * cancel a run, and layout quality through stress-1, kept clusters and kept neighbours. All tests
 * share the library's random generator, so a test reseeds it with SeedUnitRandom before every
 * layout whose draws it compares.
 */
#include "layout/MdsLayout.h"
#include "MdsTestSupport.h"
#include "basic/UnitRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Coordinates of each point, with its cluster index in the entry of the same position in cluster.
struct Points {
    std::vector<std::vector<double>> coordinates;
    std::vector<int> cluster;
};

// Draws n*dims values from the shared generator, so every later draw in a test depends on the
// sizes asked for here; every point gets cluster 0.
Points uniform_points(int n, int dims) {
    Points points;
    for (int i = 0; i < n; ++i) {
        std::vector<double> point(dims);
        for (double& x : point) {
            x = UnitRandom();
        }
        points.coordinates.push_back(point);
        points.cluster.push_back(0);
    }
    return points;
}

// Tight clusters around the corners of a simplex of side 10 in as many dimensions.
Points clustered_points(int clusters, int perCluster) {
    Points points;
    for (int c = 0; c < clusters; ++c) {
        for (int p = 0; p < perCluster; ++p) {
            std::vector<double> point(clusters);
            for (int k = 0; k < clusters; ++k) {
                // Putting 10/sqrt(2) on axis c makes two corners differ by that amount on two
                // axes, so they lie sqrt(2 * 50) = 10 apart, which is the simplex side; the small
                // random term spreads each cluster.
                point[k] = (k == c ? 10.0 / std::sqrt(2.0) : 0.0) + 0.5 * (UnitRandom() - 0.5);
            }
            points.coordinates.push_back(point);
            points.cluster.push_back(c);
        }
    }
    return points;
}

// Only the lower triangle (j < i) is filled; the diagonal keeps whatever the DistanceMatrix
// constructor gave it.
DistanceMatrix distances_of(const Points& points) {
    int n = static_cast<int>(points.coordinates.size());
    DistanceMatrix matrix(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            double sum = 0;
            for (size_t k = 0; k < points.coordinates[i].size(); ++k) {
                double d = points.coordinates[i][k] - points.coordinates[j][k];
                sum += d * d;
            }
            matrix.set(i, j, std::sqrt(sum));
        }
    }
    return matrix;
}

// The two display columns and the status code returned by the layout call.
struct Layout {
    std::vector<double> x, y;
    int result;
};

Layout layout(DistanceMatrix& matrix, int bonds, int iterations) {
    int n = matrix.size();
    // -7 lies outside the [0.01, 0.99] range that successful layouts produce, so any write to the
    // arrays shows up in expect_untouched.
    Layout out{std::vector<double>(n, -7), std::vector<double>(n, -7), 0};
    double* arrays[] = {out.x.data(), out.y.data()};
    // One data dimension and two display dimensions; the final 0 makes the layout build its own
    // start instead of reading the -7 values as one.
    out.result = mds_layout(n, 1, matrix.rows(), 2, arrays, bonds, iterations, 0);
    return out;
}

void expect_untouched(const Layout& out) {
    for (size_t i = 0; i < out.x.size(); ++i) {
        EXPECT_EQ(out.x[i], -7);
        EXPECT_EQ(out.y[i], -7);
    }
}

} // namespace

// Each display column is rescaled on its own: for every budget its minimum must sit within 1e-15
// of 0.01 and its maximum within 1e-15 of 0.99, not just inside them.
TEST(MdsLayout, EveryCoordinateLiesWithinTheMargins) {
    SeedUnitRandom(21);
    Points points = uniform_points(60, 4);
    DistanceMatrix matrix = distances_of(points);
    for (auto [bonds, iterations] : {std::pair{40, 40}, {50, 200}, {30, 100}, {20, 20}}) {
        Layout out = layout(matrix, bonds, iterations);
        ASSERT_EQ(out.result, MDS_LAYOUT_OK);
        for (const std::vector<double>* column : {&out.x, &out.y}) {
            auto [lowest, highest] = std::minmax_element(column->begin(), column->end());
            EXPECT_GE(*lowest, 0.01);
            EXPECT_LE(*highest, 0.99);
            EXPECT_NEAR(*lowest, 0.01, 1e-15);
            EXPECT_NEAR(*highest, 0.99, 1e-15);
        }
    }
}

// Two points at distance 1 must land on opposite margins on each axis, in either order, so only
// the min and max are compared.
TEST(MdsLayout, TwoPointsGoToOppositeMargins) {
    SeedUnitRandom(22);
    DistanceMatrix matrix = DistanceMatrix::lower(2, {1});
    Layout out = layout(matrix, 2, 10);
    ASSERT_EQ(out.result, MDS_LAYOUT_OK);
    for (const std::vector<double>* column : {&out.x, &out.y}) {
        EXPECT_DOUBLE_EQ(std::min((*column)[0], (*column)[1]), 0.01);
        EXPECT_DOUBLE_EQ(std::max((*column)[0], (*column)[1]), 0.99);
    }
}

// With one point there is nothing to spread, so both coordinates must be exactly 0.5; no seed is
// needed.
TEST(MdsLayout, ASinglePointSitsInTheMiddle) {
    DistanceMatrix matrix(1);
    Layout out = layout(matrix, 40, 40);
    ASSERT_EQ(out.result, MDS_LAYOUT_OK);
    EXPECT_EQ(out.x[0], 0.5);
    EXPECT_EQ(out.y[0], 0.5);
}

// The final 1 makes the layout read x and y as its start, and 0 iterations leaves only the
// rescale. In x, 0 goes to 0.01, 10 to 0.99, and 5 halfway to 0.01 + 0.5 * 0.98 = 0.5; in y, both
// -1 values go to 0.01 and 3 goes to 0.99.
TEST(MdsLayout, GivenStartWithoutIterationsComesBackRescaled) {
    DistanceMatrix matrix = DistanceMatrix::lower(3, {1, 1, 1});
    std::vector<double> x = {0, 10, 5}, y = {-1, -1, 3};
    double* out[] = {x.data(), y.data()};
    ASSERT_EQ(mds_layout(3, 1, matrix.rows(), 2, out, 2, 0, 1), MDS_LAYOUT_OK);
    EXPECT_EQ(x[0], 0.01);
    // The midpoint comes out of arithmetic and so is compared with DOUBLE_EQ, while the extremes
    // must hit the margins exactly.
    EXPECT_DOUBLE_EQ(x[2], 0.5);
    EXPECT_EQ(x[1], 0.99);
    EXPECT_EQ(y[0], 0.01);
    EXPECT_EQ(y[2], 0.99);
}

// The random draws of a layout come from the library's generator alone.
TEST(MdsLayout, TheSameSeedGivesTheSameLayout) {
    SeedUnitRandom(23);
    Points points = uniform_points(40, 3);
    DistanceMatrix matrix = distances_of(points);
    std::vector<double> start_x(40), start_y(40);
    for (int i = 0; i < 40; ++i) {
        start_x[i] = UnitRandom();
        start_y[i] = UnitRandom();
    }
    // Both start modes must repeat: 0 draws its own start and 1 reads the copied start arrays.
    for (int useGiven : {0, 1}) {
        SCOPED_TRACE(useGiven ? "given start" : "own start");
        // Separate copies give both runs identical inputs, and the given-start runs read the same
        // start.
        std::vector<double> x1 = start_x, y1 = start_y, x2 = start_x, y2 = start_y;
        double* first[] = {x1.data(), y1.data()};
        double* second[] = {x2.data(), y2.data()};
        // Reseeding to the same value before each run gives both runs the same draws; the arrays
        // must then match bit for bit.
        SeedUnitRandom(1);
        ASSERT_EQ(mds_layout(40, 1, matrix.rows(), 2, first, 10, 30, useGiven), MDS_LAYOUT_OK);
        SeedUnitRandom(1);
        ASSERT_EQ(mds_layout(40, 1, matrix.rows(), 2, second, 10, 30, useGiven), MDS_LAYOUT_OK);
        EXPECT_EQ(x1, x2);
        EXPECT_EQ(y1, y2);
    }
}

// Every case breaks exactly one rule; the call must return MDS_LAYOUT_INVALID_INPUT and write
// nothing to any of the nine arrays.
TEST(MdsLayout, RejectedInputLeavesTheArraysUntouched) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int n, dataDims, displayDims, bonds, iterations;
        double poison;
    };
    const Case cases[] = {
        {"no points", 0, 1, 2, 40, 40, 1},
        {"no data dimension", 5, 0, 2, 40, 40, 1},
        {"no display dimension", 5, 1, 0, 40, 40, 1},
        {"too many display dimensions", 5, 1, 9, 40, 40, 1},
        {"no bonds", 5, 1, 2, 0, 40, 1},
        {"negative iterations", 5, 1, 2, 40, -1, 1},
        {"a distance that is not a number", 5, 1, 2, 40, 40, nan},
        {"an infinite distance", 5, 1, 2, 40, 40, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Five points have 5 * 4 / 2 = 10 pair distances, all 1; the poisoned entry is the only
        // one that changes.
        DistanceMatrix matrix = DistanceMatrix::lower(5, std::vector<double>(10, 1.0));
        // Count cases use poison 1, which keeps every distance valid, so their rejection can only
        // come from the count being checked.
        matrix.set(3, 1, c.poison);
        // Nine arrays exist so that the 9-display-dimension case has a real array for each
        // dimension and its rejection comes from the count alone.
        std::vector<std::vector<double>> arrays(9, std::vector<double>(5, -7));
        std::vector<double*> out;
        for (auto& array : arrays) {
            out.push_back(array.data());
        }
        int result = mds_layout(c.n, c.dataDims, matrix.rows(), c.displayDims, out.data(), c.bonds,
                                c.iterations, 0);
        EXPECT_EQ(result, MDS_LAYOUT_INVALID_INPUT);
        for (auto& array : arrays) {
            EXPECT_EQ(array, std::vector<double>(5, -7));
        }
    }
}

// A null anywhere must be rejected: a null second column with two display dimensions, null
// distance rows, and a null list of arrays; the valid first column stays at -7.
TEST(MdsLayout, NullArraysAreRejected) {
    DistanceMatrix matrix = DistanceMatrix::lower(3, {1, 1, 1});
    std::vector<double> x(3, -7);
    double* out[] = {x.data(), nullptr};
    EXPECT_EQ(mds_layout(3, 1, matrix.rows(), 2, out, 2, 5, 0), MDS_LAYOUT_INVALID_INPUT);
    EXPECT_EQ(x, std::vector<double>(3, -7));
    // One display dimension needs only the first array, which is valid, so this rejection comes
    // from the null distance rows.
    EXPECT_EQ(mds_layout(3, 1, nullptr, 1, out, 2, 5, 0), MDS_LAYOUT_INVALID_INPUT);
    EXPECT_EQ(mds_layout(3, 1, matrix.rows(), 1, nullptr, 2, 5, 0), MDS_LAYOUT_INVALID_INPUT);
}

// A NaN in the given start is rejected before any column is written, the finite y column included.
TEST(MdsLayout, AGivenStartThatIsNotFiniteIsRejected) {
    DistanceMatrix matrix = DistanceMatrix::lower(3, {1, 1, 1});
    std::vector<double> x = {0, std::numeric_limits<double>::quiet_NaN(), 1}, y = {0, 1, 2};
    double* out[] = {x.data(), y.data()};
    EXPECT_EQ(mds_layout(3, 1, matrix.rows(), 2, out, 2, 5, 1), MDS_LAYOUT_INVALID_INPUT);
    EXPECT_EQ(y, (std::vector<double>{0, 1, 2}));
}

// Several distances of 1e300 have squares beyond the largest double. The layout must report
// MDS_LAYOUT_DIVERGED and leave the -7 sentinel in place rather than write NaN.
TEST(MdsLayout, DistancesBeyondTheArithmeticFailInsteadOfFillingNaN) {
    SeedUnitRandom(24);
    DistanceMatrix matrix = DistanceMatrix::lower(4, {1e300, 1e300, 1, 1e300, 1, 1});
    Layout out = layout(matrix, 4, 20);
    EXPECT_EQ(out.result, MDS_LAYOUT_DIVERGED);
    expect_untouched(out);
}

TEST(MdsLayout, ReleasesEverythingItTook) {
    SeedUnitRandom(25);
    Points points = uniform_points(50, 3);
    DistanceMatrix matrix = distances_of(points);
    layout(matrix, 10, 5); // the display mask of this shape now exists
    // Memory is counted after the warm-up, so whatever the warm-up keeps is not charged to the
    // measured call.
    size_t before = memory_in_use();
    ASSERT_EQ(layout(matrix, 50, 20).result, MDS_LAYOUT_OK);
    EXPECT_EQ(memory_in_use(), before);
}

// Stress-1 of the layout's distances after the scaling that suits them best, over the first
// `points` points (all by default).
double scaled_stress(const PointDistances& given, const Layout& out, long points = -1) {
    double cross = 0, shown_squares = 0, given_squares = 0;
    // A negative count means all points; otherwise only pairs among the first `points` are summed.
    const long n = points < 0 ? given.count() : std::min(points, given.count());
    for (long i = 1; i < n; ++i) {
        for (long j = 0; j < i; ++j) {
            const double d = given.between(i, j);
            const double shown = std::hypot(out.x[i] - out.x[j], out.y[i] - out.y[j]);
            cross += d * shown;
            shown_squares += shown * shown;
            given_squares += d * d;
        }
    }
    // Rounding can push the ratio just above 1, so the term is clamped at 0 before the square
    // root.
    return std::sqrt(std::max(0.0, 1 - cross * cross / (shown_squares * given_squares)));
}

// Same -7 sentinel as layout, but the distance object is passed directly with two display
// dimensions and an optional progress callback.
Layout layout_of(const PointDistances& distances, int bonds, int iterations,
                 const MdsProgress& progress = {}) {
    const long n = distances.count();
    Layout out{std::vector<double>(n, -7), std::vector<double>(n, -7), 0};
    double* arrays[] = {out.x.data(), out.y.data()};
    out.result = mds_layout_of_distances(distances, 2, arrays, bonds, iterations, progress);
    return out;
}

// Up to a few thousand points the layout of distances is the matrix layout itself, draw for
// draw; beyond, where it finds its near bonds by descent, points of the plane still come out
// unfolded at the budget of the item layouts.
TEST(MdsLayoutQuality, TheLayoutOfDistancesUnfoldsPlanarDataAtEverySize) {
    SeedUnitRandom(26);
    Points few = uniform_points(300, 2);
    DistanceMatrix matrix = distances_of(few);
    // Both calls start from seed 1, so an equal result means the distances path makes the same
    // draws as the matrix path for 300 points.
    SeedUnitRandom(1);
    Layout of_matrix = layout(matrix, 50, 200);
    SeedUnitRandom(1);
    Layout of_distances = layout_of(EuclideanDistances(few.coordinates), 50, 200);
    ASSERT_EQ(of_distances.result, MDS_LAYOUT_OK);
    EXPECT_EQ(of_distances.x, of_matrix.x);
    EXPECT_EQ(of_distances.y, of_matrix.y);

    // No reseed here: the 9000 points follow on from the generator's current state, and the test
    // checks only stress, not equality.
    Points many = uniform_points(9000, 2);
    const EuclideanDistances distances(many.coordinates);
    Layout out = layout_of(distances, 50, 200);
    ASSERT_EQ(out.result, MDS_LAYOUT_OK);
    EXPECT_LT(scaled_stress(distances, out), 0.05);
}

// Among a dozen points, where most partners are near ones, near bonds keep their given lengths
// rather than draw neighbourhoods together, which would leave the few distances bent: the
// dimension layouts of small datasets keep the stress of their given distances low.
TEST(MdsLayoutQuality, AFewPointsKeepTheirDistances) {
    double stress = 0;
    const int layouts = 20;
    for (int seed = 1; seed <= layouts; ++seed) {
        // Seeds 301 to 320 give twenty different sets of 12 points in 5 dimensions; the mean of
        // their stresses must stay under 0.23.
        SeedUnitRandom(300 + seed);
        Points points = uniform_points(12, 5);
        DistanceMatrix matrix = distances_of(points);
        Layout out = layout(matrix, 20, 20);
        ASSERT_EQ(out.result, MDS_LAYOUT_OK);
        stress += scaled_stress(EuclideanDistances(points.coordinates), out);
    }
    EXPECT_LT(stress / layouts, 0.23);
}

// Beyond some thirty thousand points a sample of them is laid out first and every point placed
// from there: points of the plane still come out unfolded, the same seed gives the same layout,
// and a stop asked for in the sample's layout or in the search for the near bonds of all points
// leaves the arrays as they were.
TEST(MdsLayoutQuality, ManyPointsPlacedFromASampleComeOutUnfolded) {
    SeedUnitRandom(28);
    Points many = uniform_points(34000, 2);
    const EuclideanDistances distances(many.coordinates);
    SeedUnitRandom(1);
    Layout out = layout_of(distances, 10, 40);
    ASSERT_EQ(out.result, MDS_LAYOUT_OK);
    // The points are in no order: the first few thousand stand for all of them.
    EXPECT_LT(scaled_stress(distances, out, 3000), 0.05);
    // Reseeding to 1 must reproduce the 34000-point layout exactly.
    SeedUnitRandom(1);
    Layout again = layout_of(distances, 10, 40);
    EXPECT_EQ(again.x, out.x);
    EXPECT_EQ(again.y, out.y);
    for (double stopAt : {0.2, 0.7}) {
        SCOPED_TRACE(stopAt);
        // The callback returns false once the reported fraction reaches stopAt, which asks the
        // layout to stop; a cancelled layout must leave the -7 sentinel everywhere.
        Layout stopped = layout_of(distances, 10, 40, [&](double done) { return done < stopAt; });
        EXPECT_EQ(stopped.result, MDS_LAYOUT_CANCELLED);
        expect_untouched(stopped);
    }
}

// The progress rises to the whole layout; asked to stop, the layout leaves the arrays as they
// were, and it asks before every pass.
TEST(MdsLayoutOfDistances, ReportsItsProgressAndStopsWhenAsked) {
    SeedUnitRandom(27);
    Points points = uniform_points(200, 3);
    const EuclideanDistances distances(points.coordinates);
    std::vector<double> told;
    // Records every reported fraction and always returns true, so the layout runs to the end.
    Layout out = layout_of(distances, 10, 30, [&told](double done) {
        told.push_back(done);
        return true;
    });
    ASSERT_EQ(out.result, MDS_LAYOUT_OK);
    // At least one report for each of the 30 iterations. The reports must never decrease, the
    // first must be above 0, and the last must equal 1.
    ASSERT_GE(told.size(), 30u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GT(told.front(), 0.0);
    EXPECT_DOUBLE_EQ(told.back(), 1.0);

    // Stops at the first question, at the middle one and at the last one recorded above.
    for (size_t stopAt : {size_t(0), told.size() / 2, told.size() - 1}) {
        SCOPED_TRACE(stopAt);
        size_t asked = 0;
        // The callback says yes to its first stopAt calls and no to the next, so asked == stopAt +
        // 1 shows the layout asks nothing more after a no.
        Layout stopped = layout_of(distances, 10, 30, [&](double) { return asked++ < stopAt; });
        EXPECT_EQ(stopped.result, MDS_LAYOUT_CANCELLED);
        EXPECT_EQ(asked, stopAt + 1);
        expect_untouched(stopped);
    }
}

// The distances entry point must reject no points, 9 display dimensions, 0 bonds, -1 iterations
// and a null second column, leaving both columns at -7.
TEST(MdsLayoutOfDistances, RejectedCountsLeaveTheArraysUntouched) {
    Points points = uniform_points(5, 2);
    const EuclideanDistances distances(points.coordinates);
    const Points none;
    std::vector<double> x(5, -7), y(5, -7);
    double* out[] = {x.data(), y.data()};
    double* half[] = {x.data(), nullptr};
    EXPECT_EQ(mds_layout_of_distances(EuclideanDistances(none.coordinates), 2, out, 4, 5, {}),
              MDS_LAYOUT_INVALID_INPUT);
    EXPECT_EQ(mds_layout_of_distances(distances, 9, out, 4, 5, {}), MDS_LAYOUT_INVALID_INPUT);
    EXPECT_EQ(mds_layout_of_distances(distances, 2, out, 0, 5, {}), MDS_LAYOUT_INVALID_INPUT);
    EXPECT_EQ(mds_layout_of_distances(distances, 2, out, 4, -1, {}), MDS_LAYOUT_INVALID_INPUT);
    EXPECT_EQ(mds_layout_of_distances(distances, 2, half, 4, 5, {}), MDS_LAYOUT_INVALID_INPUT);
    EXPECT_EQ(x, std::vector<double>(5, -7));
    EXPECT_EQ(y, std::vector<double>(5, -7));
}

// Takes the vector by value, so nth_element reorders a copy. For an even size it returns the upper
// middle element: with 30 values that is the element of rank 15, counted from 0.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Each cluster's points lie around their own centre, far from the other clusters for the
// clusters' size; a few points may be misplaced.
TEST(MdsLayoutQuality, WellSeparatedClustersStaySeparated) {
    const int clusters = 3, size = 30;
    for (auto [bonds, iterations] : {std::pair{40, 40}, {50, 200}}) {
        for (int seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(testing::Message() << bonds << " bonds, seed " << seed);
            SeedUnitRandom(200 + seed);
            Points points = clustered_points(clusters, size);
            DistanceMatrix matrix = distances_of(points);
            Layout out = layout(matrix, bonds, iterations);
            ASSERT_EQ(out.result, MDS_LAYOUT_OK);
            // clustered_points emits the points cluster by cluster, so cluster c occupies indices
            // c*size up to (c+1)*size - 1. A median centre is not dragged away by a few misplaced
            // points.
            double cx[clusters], cy[clusters];
            for (int c = 0; c < clusters; ++c) {
                cx[c] = median(
                    std::vector<double>(out.x.begin() + c * size, out.x.begin() + (c + 1) * size));
                cy[c] = median(
                    std::vector<double>(out.y.begin() + c * size, out.y.begin() + (c + 1) * size));
            }
            int misplaced = 0;
            std::vector<double> spread;
            for (size_t i = 0; i < out.x.size(); ++i) {
                // nearest starts at the point's own cluster and moves only on a strictly smaller
                // distance, so a tie keeps the point counted as placed.
                int own = points.cluster[i], nearest = own;
                for (int c = 0; c < clusters; ++c) {
                    if (std::hypot(out.x[i] - cx[c], out.y[i] - cy[c]) <
                        std::hypot(out.x[i] - cx[nearest], out.y[i] - cy[nearest])) {
                        nearest = c;
                    }
                }
                misplaced += nearest != own;
                spread.push_back(std::hypot(out.x[i] - cx[own], out.y[i] - cy[own]));
            }
            // 1e9 is a starting value for the minimum, far above any gap between centres in [0.01,
            // 0.99].
            double closest = 1e9;
            for (int a = 0; a < clusters; ++a) {
                for (int b = 0; b < a; ++b) {
                    closest = std::min(closest, std::hypot(cx[a] - cx[b], cy[a] - cy[b]));
                }
            }
            // Integer division allows 90 / 20 = 4 misplaced points.
            EXPECT_LE(misplaced, clusters * size / 20);
            // The closest pair of centres must lie more than five times the median distance of
            // points from their own centre.
            EXPECT_GT(closest, 5 * median(spread));
        }
    }
}
