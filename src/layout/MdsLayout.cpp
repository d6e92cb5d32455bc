#include "layout/MdsLayout.h"

#include "basic/MemoryBound.h"
#include "basic/UnitRandom.h"
#include "layout/MdsClassicalStart.h"
#include "layout/MdsIterate.h"
#include "layout/MdsPairSprings.h"
#include "layout/NearNeighbours.h"
#include "layout/NearestSampled.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Up to this many points comparing all pairs for the near bonds costs no more than the
// descent, and finds the nearest exactly.
constexpr long kAllPairsUpTo = 8192;

// Above this many points a layout places a sample of them first and then all of them from
// there (lay_out_from_sample): the passes over all points then start close to their end, and
// a quarter of them settles what all of them did from classical scaling.
constexpr long kSampleFirstAbove = 32768;
// The sample holds every kSampleStride-th point in the order of a tree's leaves.
constexpr long kSampleStride = 8;
// The passes over all points are this share of the layout's passes, and their first step
// removes this share of a bond's error.
constexpr long kAllPointsPassShare = 4;
constexpr double kAllPointsFirstShare = 0.3;

bool counts_valid(long n, int displayDims, double** out, int bonds, int maxIter) {
    if (n < 1 || displayDims < 1 || displayDims > MDS_MAX_DISPLAY_DIMS || bonds < 1 ||
        maxIter < 0 || !out) {
        return false;
    }
    for (int d = 0; d < displayDims; ++d) {
        if (!out[d]) {
            return false;
        }
    }
    return true;
}

bool matrix_valid(int n, int dataDims, double** dist) {
    if (dataDims < 1 || !dist) {
        return false;
    }
    for (int i = 1; i < n; ++i) {
        if (!dist[i]) {
            return false;
        }
    }
    return true;
}

// A distance that is not a number would reach every point bonded to it within a few steps.
bool lower_triangle_finite(int n, double** dist) {
    for (int i = 1; i < n; ++i) {
        const double* row = dist[i];
        for (int j = 0; j < i; ++j) {
            if (!std::isfinite(row[j])) {
                return false;
            }
        }
    }
    return true;
}

bool coordinates_finite(int n, int displayDims, double** out) {
    for (int d = 0; d < displayDims; ++d) {
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(out[d][i])) {
                return false;
            }
        }
    }
    return true;
}

// The random draws of one layout, all from one draw of the library's generator.
MdsPairRandom layout_random() {
    return MdsPairRandom(static_cast<uint64_t>(UnitRandom() * 4294967296.0));
}

// How a layout finds its near bonds.
enum class NearSearch { AllPairs, Descent };

// The given start coordinates, or classical scaling.
int start_positions(const PointDistances& distances, int dims, double** out, bool useGiven,
                    double** rows, MdsPairRandom& random) {
    if (!useGiven) {
        return classical_start(distances, dims, rows, random) ? MDS_LAYOUT_OK
                                                              : MDS_LAYOUT_OUT_OF_MEMORY;
    }
    for (long i = 0; i < distances.count(); ++i) {
        for (int d = 0; d < dims; ++d) {
            rows[i][d] = out[d][i];
        }
    }
    return MDS_LAYOUT_OK;
}

int find_near_bonds(const PointDistances& distances, NearSearch search, BondSweeps& near,
                    MdsPairRandom& random, const MdsProgressStage& stage) {
    if (search == NearSearch::Descent) {
        return near_bonds_by_descent(distances, near, random,
                                     [&stage](double done) { return stage(done); });
    }
    return near.make() && near_bonds_of_all_pairs(distances, near) ? MDS_LAYOUT_OK
                                                                   : MDS_LAYOUT_OUT_OF_MEMORY;
}

NearSearch search_for(long n) {
    return n <= kAllPairsUpTo ? NearSearch::AllPairs : NearSearch::Descent;
}

// Rows of dims doubles for n points, in one block.
struct Rows {
    Rows(long n, int dims) : block(static_cast<size_t>(n) * dims), rows(static_cast<size_t>(n)) {
        for (long p = 0; p < n; ++p) {
            rows[static_cast<size_t>(p)] = &block[static_cast<size_t>(p) * dims];
        }
    }
    std::vector<double> block;
    std::vector<double*> rows;
};

// The rows of the points of `order`, point p being order[p].
std::vector<double*> rows_in_order(double** rows, const std::vector<int>& order) {
    std::vector<double*> ordered(order.size());
    for (size_t p = 0; p < order.size(); ++p) {
        ordered[p] = rows[order[p]];
    }
    return ordered;
}

// Every point goes beside its nearest sampled point, in a random direction by up to its
// distance to it; a sampled point stays where the sample's layout put it.
void place_beside_sampled(const NearestSampled& nearest, double* const* sampleRows, int dims,
                          double** rows, MdsPairRandom& random) {
    for (size_t i = 0; i < nearest.sampled.size(); ++i) {
        const double* at = sampleRows[nearest.sampled[i]];
        double direction[MDS_MAX_DISPLAY_DIMS], length = 0.0;
        for (int d = 0; d < dims; ++d) {
            direction[d] = 2.0 * random.unit() - 1.0;
            length += direction[d] * direction[d];
        }
        const double reach =
            length > 0.0 ? nearest.given[i] * random.unit() / std::sqrt(length) : 0.0;
        for (int d = 0; d < dims; ++d) {
            rows[i][d] = at[d] + reach * direction[d];
        }
    }
}

// The near bonds' lengths go before the passes that do not read them: among many points they
// are as large as the partners' numbers.
void drop_unread_lengths(BondSweeps& near) {
    if (!near_lengths_pulled(near.n, near.slots)) {
        near.given = MdsArray<float>();
    }
}

// The near bonds of a layout that succeeded handed to `kept`, when given: their partners, and
// their lengths where the passes read them.
void keep_bonds(int result, BondSweeps& near, BondSweeps* kept) {
    if (result == MDS_LAYOUT_OK && kept) {
        kept->partner = std::move(near.partner);
        kept->given = std::move(near.given);
    }
}

int lay_out_points(const PointDistances& distances, int dims, int bonds, long passes, double** rows,
                   BondSweeps* keptNear, MdsPairRandom& random, const MdsProgress& progress);

// Every kSampleStride-th point laid out as a layout of its own, and every point set beside the
// sampled point nearest to it.
int place_from_sample(const PointDistances& distances, int dims, int bonds, long passes,
                      double** rows, MdsPairRandom& random, const MdsProgress& progress) {
    const long n = distances.count();
    std::vector<int> strided;
    for (long p = 0; p < n; p += kSampleStride) {
        strided.push_back(static_cast<int>(p));
    }
    const long sampled = static_cast<long>(strided.size());
    Rows sampleRows(sampled, dims);
    BondSweeps sampleNear(sampled, near_bond_count(sampled, bonds), BondSweeps::Later{});
    const int result =
        lay_out_points(*distances.renumbered(std::move(strided)), dims, bonds, passes,
                       sampleRows.rows.data(), &sampleNear, random, progress);
    if (result == MDS_LAYOUT_OK) {
        place_beside_sampled(nearest_sampled(distances, kSampleStride, sampleNear),
                             sampleRows.rows.data(), dims, rows, random);
    }
    return result;
}

// The layout of many points alike when near in number: every kSampleStride-th point laid out as
// a layout of its own first, every point set beside the sampled point nearest to it, and after
// the search for the near bonds of all points a few passes over all of them with small steps.
// The sample bears the layout's shape, so the passes over all points only settle each point
// among its neighbours. keptNear, when given, receives the near bonds.
int lay_out_from_sample(const PointDistances& distances, int dims, int bonds, long passes,
                        double** rows, BondSweeps* keptNear, MdsPairRandom& random,
                        const MdsProgress& progress) {
    // The sample's tables are gone before the search for all points takes its own, and their
    // pages go back to the system: blocks of their size come from the heap, where the search's
    // much larger ones would not reuse them.
    int result = place_from_sample(distances, dims, bonds, passes, rows, random,
                                   MdsProgressStage(progress, 0.0, 0.4));
    ReturnFreedMemory();
    if (result != MDS_LAYOUT_OK) {
        return result;
    }
    const long n = distances.count();
    BondSweeps near(n, near_bond_count(n, bonds), BondSweeps::Later{});
    result = find_near_bonds(distances, NearSearch::Descent, near, random,
                             MdsProgressStage(progress, 0.4, 0.8));
    if (result != MDS_LAYOUT_OK) {
        return result;
    }
    drop_unread_lengths(near);
    const MdsProgressStage stage(progress, 0.8, 1.0);
    result = pair_spring_passes(
        distances, near, bonds, std::max(1L, passes / kAllPointsPassShare), dims, rows, random,
        [&stage](double done) { return stage(done); }, kAllPointsFirstShare, Intruders::Left);
    keep_bonds(result, near, keptNear);
    return result;
}

// Start, near bonds and passes into rows, each stage with its share of the progress: the
// descent takes about half of a layout's time, the passes the rest. keptNear, when given,
// receives the near bonds.
int lay_out_directly(const PointDistances& distances, int dims, double** out, bool useGiven,
                     int bonds, long passes, NearSearch search, double** rows, BondSweeps* keptNear,
                     MdsPairRandom& random, const MdsProgress& progress) {
    int result = start_positions(distances, dims, out, useGiven, rows, random);
    if (result != MDS_LAYOUT_OK) {
        return result;
    }
    const double started = 0.02, near_found = search == NearSearch::Descent ? 0.55 : started;
    if (!MdsProgressStage(progress, 0.0, started)(1.0)) {
        return MDS_LAYOUT_CANCELLED;
    }
    const long n = distances.count();
    BondSweeps near(n, near_bond_count(n, bonds), BondSweeps::Later{});
    result = find_near_bonds(distances, search, near, random,
                             MdsProgressStage(progress, started, near_found));
    if (result != MDS_LAYOUT_OK) {
        return result;
    }
    drop_unread_lengths(near);
    const MdsProgressStage stage(progress, near_found, 1.0);
    result = pair_spring_passes(distances, near, bonds, passes, dims, rows, random,
                                [&stage](double done) { return stage(done); });
    keep_bonds(result, near, keptNear);
    return result;
}

// The layout of points alike when near in number into rows, from classical scaling, or from a
// sample of them where there are many; keptNear, when given, receives the near bonds.
int lay_out_points(const PointDistances& distances, int dims, int bonds, long passes, double** rows,
                   BondSweeps* keptNear, MdsPairRandom& random, const MdsProgress& progress) {
    const long n = distances.count();
    if (n > kSampleFirstAbove) {
        return lay_out_from_sample(distances, dims, bonds, passes, rows, keptNear, random,
                                   progress);
    }
    return lay_out_directly(distances, dims, nullptr, false, bonds, passes, search_for(n), rows,
                            keptNear, random, progress);
}

// Start, near bonds and passes into rows, each stage with its share of the progress. Before a
// descent the points are renumbered in the order of a tree's leaves, so that points alike come
// near in number and their bonds join points near in memory. A given start (in the points' own
// numbering) is for the matrix road, whose near bonds are found among all pairs.
int place(const PointDistances& given, int dims, double** out, int bonds, long passes,
          bool useGiven, NearSearch search, double** givenRows, const MdsProgress& progress) {
    MdsPairRandom random = layout_random();
    if (search == NearSearch::AllPairs) {
        return lay_out_directly(given, dims, out, useGiven, bonds, passes, search, givenRows,
                                nullptr, random, progress);
    }
    std::vector<int> order = leaf_order(given, random);
    if (order.empty()) {
        return MDS_LAYOUT_OUT_OF_MEMORY;
    }
    ReturnFreedMemory();
    std::vector<double*> rows = rows_in_order(givenRows, order);
    return lay_out_points(*given.renumbered(std::move(order)), dims, bonds, passes, rows.data(),
                          nullptr, random, progress);
}

// Both entries on checked arguments; out receives the layout only when it succeeds.
int lay_out(const PointDistances& distances, int dims, double** out, int bonds, long passes,
            bool useGiven, NearSearch search, const MdsProgress& progress) {
    MdsTable* positions = table_new(dims, static_cast<int>(distances.count()), MDS_TABLE_DOUBLE);
    if (!positions) {
        return MDS_LAYOUT_OUT_OF_MEMORY;
    }
    int result = place(distances, dims, out, bonds, passes, useGiven, search,
                       positions->double_rows, progress);
    if (result == MDS_LAYOUT_OK && !table_finite(positions)) {
        result = MDS_LAYOUT_DIVERGED;
    }
    if (result == MDS_LAYOUT_OK) {
        table_coordinates_out(positions, out);
    }
    table_free(positions);
    return result;
}

} // namespace

int mds_layout(int n, int dataDims, double** dist, int displayDims, double** out, int bonds,
               int maxIter, int useGiven) {
    if (!counts_valid(n, displayDims, out, bonds, maxIter) || !matrix_valid(n, dataDims, dist) ||
        !lower_triangle_finite(n, dist) || (useGiven && !coordinates_finite(n, displayDims, out))) {
        return MDS_LAYOUT_INVALID_INPUT;
    }
    const LowerTriangleDistances distances(n, dist);
    return lay_out(distances, displayDims, out, bonds, maxIter, useGiven != 0, NearSearch::AllPairs,
                   MdsProgress());
}

int mds_layout_of_distances(const PointDistances& distances, int displayDims, double** out,
                            int bonds, int maxIter, const MdsProgress& progress) {
    const long n = distances.count();
    if (!counts_valid(n, displayDims, out, bonds, maxIter) || n > INT32_MAX) {
        return MDS_LAYOUT_INVALID_INPUT;
    }
    return lay_out(distances, displayDims, out, bonds, maxIter, false, search_for(n), progress);
}
