/*
 * Checks the two layouts that place n points on a unit square: grid_layout fills rows of
 * floor(sqrt(n)) columns from the top, and spiral_layout winds out from a middle cell. It also
 * checks the qsort comparators that order IdKey entries by key. Each layout is called through
 * layOut with the point count, two coordinate arrays, and a cell width and height that it writes
 * back. The comparators are tested both by direct calls and through a full qsort.
 */
#include "basic/GridLayout.h"
#include "basic/IdKeyOrder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Coordinates and cell size as a layout wrote them; everything starts at -1 so that anything left
// unwritten shows up in the checks.
struct Layout {
    std::vector<double> x, y;
    double width = -1, height = -1;
};

Layout layOut(void (*layout)(int, double[], double[], double&, double&), int n) {
    Layout out;
    // std::max stops a negative n from becoming a huge size for assign, and every slot starts at
    // -1 so that a point the layout skips fails the checks.
    out.x.assign(std::max(n, 0), -1.0);
    out.y.assign(std::max(n, 0), -1.0);
    layout(n, out.x.data(), out.y.data(), out.width, out.height);
    return out;
}

std::vector<double> keysSortedBy(int (*compare)(const void*, const void*),
                                 std::vector<double> keys) {
    // Each key gets its input position as its id, so the comparators run on real IdKey records;
    // only the keys come back, in sorted order.
    std::vector<IdKey> entries;
    for (double key : keys)
        entries.push_back({static_cast<int>(entries.size()), key});
    std::qsort(entries.data(), entries.size(), sizeof(IdKey), compare);
    std::vector<double> sorted;
    for (const IdKey& entry : entries)
        sorted.push_back(entry.key);
    return sorted;
}

} // namespace

TEST(GridLayout, FillsRowsOfFloorSqrtColumnsFromTheTop) {
    struct Case {
        int n, columns, rows;
    };
    // Rows are n / columns rounded up: 63000 gets floor(sqrt) = 250 columns and 252 rows, and 5
    // gets 2 columns and 3 rows.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{5, 2, 3}, Case{49, 7, 7},
                          Case{10000, 100, 100}, Case{63000, 250, 252}}) {
        SCOPED_TRACE(c.n);
        const Layout layout = layOut(grid_layout, c.n);
        EXPECT_DOUBLE_EQ(layout.width, 1.0 / c.columns);
        EXPECT_DOUBLE_EQ(layout.height, 1.0 / c.rows);
        const int last = c.n - 1;
        // The last point sits in the middle of its cell: for n = 5, index 4 is column 0, row 2, so
        // x = 0.5 / 2 = 0.25 and y = 2.5 / 3 = 5/6, as checked again below.
        EXPECT_DOUBLE_EQ(layout.x[last], (last % c.columns + 0.5) / c.columns);
        EXPECT_DOUBLE_EQ(layout.y[last], (last / c.columns + 0.5) / c.rows);
    }
    const Layout five = layOut(grid_layout, 5);
    EXPECT_DOUBLE_EQ(five.x[4], 0.25);
    EXPECT_DOUBLE_EQ(five.y[4], 5.0 / 6.0);
    EXPECT_DOUBLE_EQ(layOut(grid_layout, 1).x[0], 0.5);
    EXPECT_DOUBLE_EQ(layOut(grid_layout, 1).y[0], 0.5);
}

TEST(GridLayout, PlacesNothingForNoPoint) {
    for (auto layout : {grid_layout, spiral_layout}) {
        // With no points both arrays are empty, so the layout may write only the width and height,
        // and must set both to zero.
        const Layout none = layOut(layout, 0);
        EXPECT_EQ(none.width, 0.0);
        EXPECT_EQ(none.height, 0.0);
    }
}

TEST(SpiralLayout, WindsOutFromTheMiddleCell) {
    // Cells as (column, row) in a side x side grid.
    auto cellsOf = [](int n) {
        const Layout layout = layOut(spiral_layout, n);
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < n; ++i)
            cells.emplace_back(static_cast<int>(std::floor(layout.x[i] / layout.width)),
                               static_cast<int>(std::floor(layout.y[i] / layout.height)));
        return cells;
    };
    using Cell = std::pair<int, int>;
    EXPECT_THAT(cellsOf(4), ElementsAre(Cell{1, 1}, Cell{1, 0}, Cell{0, 0}, Cell{0, 1}));
    EXPECT_THAT(cellsOf(9), ElementsAre(Cell{1, 1}, Cell{1, 0}, Cell{0, 0}, Cell{0, 1}, Cell{0, 2},
                                        Cell{1, 2}, Cell{2, 2}, Cell{2, 1}, Cell{2, 0}));
    // For five points the spiral uses a 3 x 2 grid, where grid_layout gives 2 columns and 3 rows.
    const Layout five = layOut(spiral_layout, 5);
    EXPECT_DOUBLE_EQ(five.width, 1.0 / 3);
    EXPECT_DOUBLE_EQ(five.height, 1.0 / 2);
}

TEST(IdKeyOrder, ComparesKeysEitherWay) {
    const IdKey small{7, 1.0}, large{3, 2.0}, alsoSmall{9, 1.0};
    EXPECT_EQ(compare_double_ascending(&small, &large), -1);
    EXPECT_EQ(compare_double_ascending(&large, &small), 1);
    EXPECT_EQ(compare_double_ascending(&small, &alsoSmall), 0);
    EXPECT_EQ(compare_double_descending(&small, &large), 1);
    EXPECT_EQ(compare_double_descending(&large, &small), -1);
    EXPECT_EQ(compare_double_descending(&small, &alsoSmall), 0);
}

TEST(IdKeyOrder, SortsNaNKeysLastInBothDirections) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> keys{2, nan, -inf, 1, nan, inf, 2, nan};
    const auto ascending = keysSortedBy(compare_double_ascending, keys);
    const auto descending = keysSortedBy(compare_double_descending, keys);
    // qsort is not stable, so only the finite keys are compared by position; the three NaN keys
    // only have to fill the last three places.
    EXPECT_THAT(std::vector<double>(ascending.begin(), ascending.begin() + 5),
                ElementsAreArray({-inf, 1.0, 2.0, 2.0, inf}));
    EXPECT_THAT(std::vector<double>(descending.begin(), descending.begin() + 5),
                ElementsAreArray({inf, 2.0, 2.0, 1.0, -inf}));
    for (size_t i = 5; i < keys.size(); ++i) {
        EXPECT_TRUE(std::isnan(ascending[i]));
        EXPECT_TRUE(std::isnan(descending[i]));
    }
}
