// Times the treemap dimension layout's chain, .cov -> dimension tree -> .tre, for a random
// metric distance file, stage by stage. Prints its figures; asserts nothing.

#include "basic/UnitRandom.h"
#include "layout/ClusterTreeBuilder.h"
#include "layout/DimensionTreeGrid.h"
#include "layout/DistanceMatrixFile.h"
#include "layout/TreeGridLayout.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Distances of random points in a 10-dimensional unit cube, scaled into [0, 1]: a metric.
void WriteRandomMetricCov(const std::string& path, int n) {
    const int space = 10;
    std::vector<double> points(static_cast<std::size_t>(n) * space);
    for (double& p : points)
        p = UnitRandom();
    std::ofstream out(path);
    out << n << " 0\n";
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            double sum = 0.0;
            for (int k = 0; k < space; ++k) {
                double d = points[i * space + k] - points[j * space + k];
                sum += d * d;
            }
            out << std::sqrt(sum / space) << ' ';
        }
        out << '\n';
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 500;
    std::string folder = (std::filesystem::temp_directory_path() / "nurk-tree-bench-XXXXXX");
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string base = folder + "/bench";
    SeedUnitRandom(1);
    WriteRandomMetricCov(base + ".cov", n);
    std::printf("dimensions: %d, .cov size: %ju bytes\n", n,
                static_cast<std::uintmax_t>(std::filesystem::file_size(base + ".cov")));

    auto start = std::chrono::steady_clock::now();
    DistanceMatrixFile distances(base + ".cov");
    double readSeconds = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    const std::string treePath = ClusterTreeBuilder::distanceTreePath(base + ".cov");
    bool treeOk = distances.ok() && ClusterTreeBuilder().bisectDistances(distances, treePath);
    double treeSeconds = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    TreeGridLayout layout(treePath, base + ".tre", kTreeGridTolerance);
    double gridSeconds = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    std::string treeText, gridText;
    bool chainOk = BuildDimensionTreeGrid(DistanceMatrixFile(base + ".cov"), treeText, gridText);
    double chainSeconds = SecondsSince(start);

    std::printf("read .cov:              %8.4f s\n", readSeconds);
    std::printf("bisect, write .dims.cg: %8.4f s%s\n", treeSeconds, treeOk ? "" : "  FAILED");
    std::printf("grid, write .tre:       %8.4f s%s (grid %d x %d)\n", gridSeconds,
                layout.ok() ? "" : "  FAILED", layout.columns(), layout.rows());
    std::printf("stages together:        %8.4f s\n", readSeconds + treeSeconds + gridSeconds);
    std::printf("whole chain, no files:  %8.4f s%s (goal: under 0.5 s)\n", chainSeconds,
                chainOk ? "" : "  FAILED");
    std::filesystem::remove_all(folder);
    return treeOk && layout.ok() && chainOk ? 0 : 1;
}
