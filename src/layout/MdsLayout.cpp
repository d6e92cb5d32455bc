#include "layout/MdsLayout.h"

#include "basic/UnitRandom.h"
#include "layout/MdsClassicalStart.h"
#include "layout/MdsIterate.h"
#include "layout/MdsPairSprings.h"
#include "layout/NearNeighbours.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Up to this many points comparing all pairs for the near bonds costs no more than the
// descent, and finds the nearest exactly.
constexpr long kAllPairsUpTo = 8192;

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

// Start, near bonds and passes into rows, each stage with its share of the progress: the
// descent takes about half of a large layout's time, the passes the rest. Before a descent the
// points are renumbered in the order of a tree's leaves, so that the bonds of points alike
// join points near in memory: the cost of a distance and of a pull then stays that of a few
// thousand points however many there are.
int place(const PointDistances& given, int dims, double** out, int bonds, long passes,
          bool useGiven, NearSearch search, double** givenRows, const MdsProgress& progress) {
    MdsPairRandom random = layout_random();
    std::unique_ptr<PointDistances> renumbered;
    std::vector<double*> renumberedRows;
    if (search == NearSearch::Descent) {
        std::vector<int> order = leaf_order(given, random);
        if (order.empty()) {
            return MDS_LAYOUT_OUT_OF_MEMORY;
        }
        renumberedRows.resize(order.size());
        for (size_t p = 0; p < order.size(); ++p) {
            renumberedRows[p] = givenRows[order[p]];
        }
        renumbered = given.renumbered(std::move(order));
    }
    const PointDistances& distances = renumbered ? *renumbered : given;
    double** rows = renumbered ? renumberedRows.data() : givenRows;
    // A given start is in the points' own numbering.
    int result =
        start_positions(distances, dims, out, useGiven, useGiven ? givenRows : rows, random);
    if (result != MDS_LAYOUT_OK) {
        return result;
    }
    const double started = 0.02, near_found = search == NearSearch::Descent ? 0.55 : started;
    if (!MdsProgressStage(progress, 0.0, started)(1.0)) {
        return MDS_LAYOUT_CANCELLED;
    }
    // The search takes the bonds' arrays when it fills them.
    BondSweeps near(distances.count(), near_bond_count(distances.count(), bonds),
                    BondSweeps::Later{});
    result = find_near_bonds(distances, search, near, random,
                             MdsProgressStage(progress, started, near_found));
    if (result != MDS_LAYOUT_OK) {
        return result;
    }
    const MdsProgressStage stage(progress, near_found, 1.0);
    return pair_spring_passes(distances, near, bonds, passes, dims, rows, random,
                              [&stage](double done) { return stage(done); });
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
    return lay_out(distances, displayDims, out, bonds, maxIter, false,
                   n <= kAllPairsUpTo ? NearSearch::AllPairs : NearSearch::Descent, progress);
}
