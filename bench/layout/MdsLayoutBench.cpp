// Spring-model layout of random distance matrices: mds_layout's time and peak memory
// beyond the caller's matrix; then the engine's own one-sided road (mds_layout_prepare's
// bonds, mds_iterate from a random start), bond building and iteration timed apart, with
// the stress of its raw layout against the stress of the random start.

#include "basic/UnitRandom.h"
#include "layout/MdsDb.h"
#include "layout/MdsIterate.h"
#include "layout/MdsLayout.h"
#include "layout/MdsMeasures.h"
#include "layout/MdsMemory.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The lower triangle of the distances of n uniform points in the unit square, one block.
class RandomMatrix {
public:
    explicit RandomMatrix(int n) : cells_(static_cast<size_t>(n) * (n - 1) / 2), rows_(n) {
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = UnitRandom();
            y[i] = UnitRandom();
        }
        for (int i = 0; i < n; ++i) {
            rows_[i] = cells_.data() + static_cast<size_t>(i) * (i - 1) / 2;
            for (int j = 0; j < i; ++j) {
                rows_[i][j] = std::hypot(x[i] - x[j], y[i] - y[j]);
            }
        }
        rows_[0] = cells_.data();
    }
    double** rows() { return rows_.data(); }

private:
    std::vector<double> cells_;
    std::vector<double*> rows_;
};

constexpr long kStressSamples = 2000000;

void run(int n, RandomMatrix& matrix, int bonds, int iterations) {
    long samples = n <= 2000 ? 0 : kStressSamples;

    // The entry as the program calls it, with its peak memory.
    std::vector<double> x(n), y(n);
    double* out[] = {x.data(), y.data()};
    size_t before = memory_in_use();
    memory_high_water_reset();
    auto start = Clock::now();
    int result = mds_layout(n, 1, matrix.rows(), 2, out, bonds, iterations, 0);
    double total = seconds_since(start);
    double peak_mb = (memory_high_water() - before) / 1048576.0;

    // The engine's own road, step by step, for the split and for the raw positions.
    start = Clock::now();
    MdsDb* db = mds_layout_prepare(n, 1, matrix.rows(), 2, bonds, iterations);
    double bonding = seconds_since(start);
    init_coordinates(db);
    double random_stress = matrix_stress_kruskal(matrix.rows(), db->positions, samples);
    start = Clock::now();
    mds_iterate(db);
    double iterating = seconds_since(start);
    double stress = matrix_stress_kruskal(matrix.rows(), db->positions, samples);
    mds_db_delete(db);

    std::printf("%5d  %3d/%3d  %6.3f  %6.3f  %6.3f  %8.1f  %6.4f  %6.4f  %s\n", n, bonds,
                iterations, total, bonding, iterating, peak_mb, stress, random_stress,
                result == MDS_LAYOUT_OK ? "ok" : "FAILED");
}

} // namespace

int main() {
    SeedUnitRandom(20240611);
    std::printf("mds_layout on the distances of n uniform points in the unit square\n");
    std::printf("total: mds_layout; peak: its memory beyond the matrix; bonds, iterate: the\n");
    std::printf("engine's one-sided road run apart; stress-1 of that road's raw layout and of\n");
    std::printf("its random start\n");
    std::printf("(sampled over %ld pairs above n = 2000)\n\n", kStressSamples);
    std::printf("    n  bnd/its   total   bonds  iterate   peak MB  stress  random\n");
    for (int n : {500, 1000, 2000, 4000, 8000}) {
        RandomMatrix matrix(n);
        run(n, matrix, 50, 200);
        run(n, matrix, 40, 40);
    }
    return 0;
}
