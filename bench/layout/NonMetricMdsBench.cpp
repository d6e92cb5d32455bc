// Times a whole non-metric scaling run (classical start, then iterations to convergence) on the
// distances of random points, for a few sizes. Prints its figures; asserts nothing.

#include "basic/UnitRandom.h"
#include "layout/NonMetricMds.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Rows of a full n x n table as row pointers.
struct Table {
    Table(int rows, int cols) : cells(rows, std::vector<double>(cols)), pointers(rows) {
        for (int i = 0; i < rows; ++i)
            pointers[i] = cells[i].data();
    }
    std::vector<std::vector<double>> cells;
    std::vector<double*> pointers;
};

// Distances of n random points in a 5-dimensional unit cube.
Table RandomDistances(int n) {
    const int space = 5;
    std::vector<double> points(static_cast<std::size_t>(n) * space);
    for (double& p : points)
        p = UnitRandom();
    Table d(n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int k = 0; k < space; ++k) {
                const double step = points[i * space + k] - points[j * space + k];
                sum += step * step;
            }
            d.cells[i][j] = std::sqrt(sum);
        }
    }
    return d;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int a = 1; a < argc; ++a)
        sizes.push_back(std::atoi(argv[a]));
    if (sizes.empty())
        sizes = {50, 100, 200};
    for (int n : sizes) {
        SeedUnitRandom(1);
        Table d = RandomDistances(n);
        Table out(2, n);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = RunNonMetricMds(n, 2, d.pointers.data(), out.pointers.data());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("n = %d: %s in %.3f s\n", n, ok ? "scaled" : "failed", seconds);
    }
    return 0;
}
