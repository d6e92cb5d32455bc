#include "layout/DimensionTreeGrid.h"

#include "basic/UnitRandom.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

// Distances between random points, written as the import writes a .cov file.
std::string RandomMetricCov(int n) {
    std::vector<double> px(n), py(n);
    for (int i = 0; i < n; ++i) {
        px[i] = UnitRandom();
        py[i] = UnitRandom();
    }
    std::ostringstream cov;
    cov << n << " 0\n";
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j)
            cov << std::hypot(px[i] - px[j], py[i] - py[j]) / std::sqrt(2.0) << ' ';
        cov << '\n';
    }
    return cov.str();
}

// The chain over the side files of one base name.
bool BuildFor(const TempFolder& folder, const std::string& base) {
    return BuildDimensionTreeGrid(folder.path(base + ".cov"), folder.path(base + ".dims.cg"),
                                  folder.path(base + ".tre"));
}

} // namespace

TEST(DimensionTreeGrid, GivesEveryDimensionItsOwnCell) {
    const int n = 50;
    SeedUnitRandom(5);
    TempFolder folder;
    folder.write("set.cov", RandomMetricCov(n));
    folder.write("set.cg", "item clusters\n");
    ASSERT_TRUE(BuildFor(folder, "set"));

    EXPECT_EQ(folder.read("set.cg"), "item clusters\n");
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"set.cov", "set.cg", "set.dims.cg", "set.tre"}));
    std::istringstream grid(folder.read("set.tre"));
    int count = 0, width = 0;
    grid >> count >> width;
    ASSERT_EQ(count, n);
    ASSERT_EQ(width, 8); // no even grid within 7..10 cells a side wastes fewer than 8 x 8
    std::vector<bool> dimensionSeen(n, false), cellSeen(width * width, false);
    for (int i = 0; i < n; ++i) {
        int item = -1, x = -1, y = -1;
        ASSERT_TRUE(grid >> item >> x >> y);
        ASSERT_TRUE(item >= 0 && item < n && x >= 0 && x < width && y >= 0 && y < width);
        EXPECT_FALSE(dimensionSeen[item]);
        EXPECT_FALSE(cellSeen[y * width + x]);
        dimensionSeen[item] = cellSeen[y * width + x] = true;
    }
}

TEST(DimensionTreeGrid, FailsWithoutLeavingASideFile) {
    TempFolder folder;
    EXPECT_FALSE(BuildFor(folder, "missing"));
    // A malformed distance file stops the chain before an older tree could be used.
    folder.write("cut.cov", "3 0\n0 0.2 0.9 \n0 0.8 \n");
    folder.write("cut.dims.cg", "1 1\n0 -1 1 0\n");
    EXPECT_FALSE(BuildFor(folder, "cut"));
    // A grid file that cannot be made.
    folder.write("set.cov", "2 0\n0 0.5 \n0 \n");
    std::filesystem::create_directory(folder.path("set.tre"));
    EXPECT_FALSE(BuildFor(folder, "set"));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"cut.cov", "cut.dims.cg", "set.cov",
                                                     "set.dims.cg", "set.tre"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path("set.tre")));
}
