// Spring-model layout of n uniform points in the unit square by both entries of the engine:
// mds_layout on their distance matrix (up to 8,000 points) and mds_layout_of_distances,
// which asks for each distance as it needs it (up to 100,000 points), each with its time and
// its peak memory beyond the caller's data.

#include "basic/UnitRandom.h"
#include "layout/MdsLayout.h"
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

// Points of the unit square and their distances, computed when asked for.
class RandomPoints : public PointDistances {
public:
    explicit RandomPoints(int n) : x_(n), y_(n) {
        for (int i = 0; i < n; ++i) {
            x_[i] = UnitRandom();
            y_[i] = UnitRandom();
        }
    }
    long count() const override { return static_cast<long>(x_.size()); }
    double between(long i, long j) const override {
        const double dx = x_[i] - x_[j], dy = y_[i] - y_[j];
        return std::sqrt(dx * dx + dy * dy);
    }

private:
    std::vector<double> x_, y_;
};

// The lower triangle of the points' distances in one block.
class Matrix {
public:
    explicit Matrix(const RandomPoints& points)
        : cells_(static_cast<size_t>(points.count()) * (points.count() - 1) / 2),
          rows_(points.count()) {
        for (long i = 0; i < points.count(); ++i) {
            rows_[i] = cells_.data() + (i > 0 ? static_cast<size_t>(i) * (i - 1) / 2 : 0);
            for (long j = 0; j < i; ++j) {
                rows_[i][j] = points.between(i, j);
            }
        }
    }
    double** rows() { return rows_.data(); }

private:
    std::vector<double> cells_;
    std::vector<double*> rows_;
};

// Runs one layout into fresh arrays: seconds, peak megabytes and whether it succeeded.
template <class Road> void measure(long n, Road road, double* seconds, double* peak, bool* ok) {
    std::vector<double> x(n), y(n);
    double* out[] = {x.data(), y.data()};
    const size_t before = memory_in_use();
    memory_high_water_reset();
    const auto start = Clock::now();
    *ok = road(out) == MDS_LAYOUT_OK;
    *seconds = seconds_since(start);
    *peak = (memory_high_water() - before) / 1048576.0;
}

void run(int n, int bonds, int iterations) {
    RandomPoints points(n);
    double matrixSeconds = -1, matrixPeak = -1, seconds = 0, peak = 0;
    bool matrixOk = true, ok = true;
    if (n <= 8000) {
        Matrix matrix(points);
        measure(
            n,
            [&](double** out) {
                return mds_layout(n, 1, matrix.rows(), 2, out, bonds, iterations, 0);
            },
            &matrixSeconds, &matrixPeak, &matrixOk);
    }
    measure(
        n,
        [&](double** out) {
            return mds_layout_of_distances(points, 2, out, bonds, iterations, {});
        },
        &seconds, &peak, &ok);
    if (matrixSeconds < 0) {
        std::printf("%6d  %3d/%3d  %8s  %8s  %9.3f  %8.1f  %s\n", n, bonds, iterations, "-", "-",
                    seconds, peak, ok ? "ok" : "FAILED");
    } else {
        std::printf("%6d  %3d/%3d  %8.3f  %8.1f  %9.3f  %8.1f  %s\n", n, bonds, iterations,
                    matrixSeconds, matrixPeak, seconds, peak, ok && matrixOk ? "ok" : "FAILED");
    }
    std::fflush(stdout);
}

} // namespace

int main() {
    SeedUnitRandom(20240611);
    std::printf("layouts of n uniform points in the unit square; seconds and peak memory in MB\n");
    std::printf("beyond the caller's data, of mds_layout on the matrix (to 8,000 points) and of\n");
    std::printf("mds_layout_of_distances (near bonds by descent above 8,192 points)\n\n");
    std::printf("%6s  %7s  %8s  %8s  %9s  %8s\n", "n", "bnd/its", "matrix s", "MB", "distanc s",
                "MB");
    for (int n : {500, 1000, 2000, 4000, 8000, 16000, 100000}) {
        run(n, 50, 200);
        run(n, 40, 40);
    }
    return 0;
}
