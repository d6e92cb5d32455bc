/*
 * Checks the chain that turns the text of a .cov distance file into a tree text and a grid text.
 * Random points in the plane give a metric upper triangle, which `DistanceMatrixFile::fromText`
 * parses and `BuildDimensionTreeGrid` turns into both strings. The grid text is read back as a
 * count and a width, then one item, x, y triple per dimension. A failed build must return false
 * and leave both output strings as they were.
 */
#include "layout/DimensionTreeGrid.h"

#include "basic/UnitRandom.h"
#include "layout/DistanceMatrixFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

// Distances between random points, written as the import writes a .cov file.
std::string RandomMetricCov(int n) {
    // Points lie in the unit square, and dividing by the square root of two brings the diagonal of
    // that square, the longest possible distance, down to 1.
    std::vector<double> px(n), py(n);
    for (int i = 0; i < n; ++i) {
        px[i] = UnitRandom();
        py[i] = UnitRandom();
    }
    std::ostringstream cov;
    // The header is the count followed by a second value of 0.
    cov << n << " 0\n";
    // Row i holds the values for j from i up to n - 1, its zero diagonal first, so row i carries n
    // - i values.
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j)
            cov << std::hypot(px[i] - px[j], py[i] - py[j]) / std::sqrt(2.0) << ' ';
        cov << '\n';
    }
    return cov.str();
}

// The chain over the text of a .cov file.
bool BuildFor(const std::string& cov, std::string& tree, std::string& grid) {
    return BuildDimensionTreeGrid(DistanceMatrixFile::fromText(cov), tree, grid);
}

} // namespace

TEST(DimensionTreeGrid, GivesEveryDimensionItsOwnCell) {
    const int n = 50;
    // A fixed seed makes the points, and so the expected width of 8, repeatable.
    SeedUnitRandom(5);
    std::string tree, gridText;
    ASSERT_TRUE(BuildFor(RandomMetricCov(n), tree, gridText));
    EXPECT_FALSE(tree.empty());
    std::istringstream grid(gridText);
    int count = 0, width = 0;
    grid >> count >> width;
    ASSERT_EQ(count, n);
    ASSERT_EQ(width, 8); // no even grid within 7..10 cells a side wastes fewer than 8 x 8
    // With 50 triples placed on 64 cells, each dimension and each cell may appear at most once and
    // 14 cells stay empty.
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

TEST(DimensionTreeGrid, MalformedDistancesGiveNothing) {
    // The cases are empty text, a three-object triangle missing its last row, and a value that is
    // not a number.
    for (const char* cov : {"", "3 0\n0 0.2 0.9 \n0 0.8 \n", "2 0\n0 x \n0 \n"}) {
        // The "kept" sentinels show that a failed build writes neither output.
        std::string tree = "kept", grid = "kept";
        EXPECT_FALSE(BuildFor(cov, tree, grid)) << cov;
        EXPECT_EQ(tree, "kept");
        EXPECT_EQ(grid, "kept");
    }
}
