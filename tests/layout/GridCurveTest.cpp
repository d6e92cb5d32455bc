/*
 * Checks `GridCurve`, which maps a position along a path to the x and y of a cell on a
 * columns-by-rows grid. `Walk` collects the whole path in order. `ExpectCurveCovers` requires
 * every cell to be visited exactly once and each step to go to a side neighbour, and it requires a
 * closed tour wherever one can exist. Fixed paths pin down the 4 x 4, 6 x 4 and 6 x 6 grids, and
 * further tests sweep every size up to 40 x 40, single rows and columns, and sides past 256.
 */
#include "layout/GridCurve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using Path = std::vector<std::pair<int, int>>;

Path Walk(int columns, int rows) {
    GridCurve curve(columns, rows);
    Path path;
    for (int i = 0; i < columns * rows; ++i)
        path.emplace_back(curve.x(i), curve.y(i));
    return path;
}

bool SideNeighbours(std::pair<int, int> a, std::pair<int, int> b) {
    // Side neighbours are cells at Manhattan distance 1: (2,3) and (2,4) qualify, while the
    // diagonal pair (2,3) and (3,4) gives 2.
    return std::abs(a.first - b.first) + std::abs(a.second - b.second) == 1;
}

// Every cell once, each step to a side neighbour; closed when the grid allows it.
void ExpectCurveCovers(int columns, int rows) {
    SCOPED_TRACE(testing::Message() << columns << " x " << rows);
    Path path = Walk(columns, rows);
    std::vector<bool> seen(static_cast<std::size_t>(columns) * rows, false);
    for (std::size_t i = 0; i < path.size(); ++i) {
        auto [x, y] = path[i];
        ASSERT_TRUE(x >= 0 && x < columns && y >= 0 && y < rows) << "position " << i;
        std::size_t cell = static_cast<std::size_t>(y) * columns + x;
        ASSERT_FALSE(seen[cell]) << "position " << i << " revisits " << x << "," << y;
        seen[cell] = true;
        if (i > 0) {
            ASSERT_TRUE(SideNeighbours(path[i - 1], path[i])) << "position " << i;
        }
    }
    // A closed tour alternates the two colours of a chessboard, so it needs an even cell count,
    // and it needs both sides above 1; a 3 x 3 grid, with 9 cells, is only checked as an open
    // path.
    if ((columns * rows) % 2 == 0 && columns > 1 && rows > 1) {
        EXPECT_TRUE(SideNeighbours(path.back(), path.front()));
    }
}

} // namespace

TEST(GridCurve, FollowsTheStoredPathsOfSquareAndBlockGrids) {
    struct Case {
        int columns, rows;
        Path expected;
    };
    // Each stored path starts at (0,0) and ends at (1,0), a side neighbour of the start, so each
    // forms a closed tour.
    const Case cases[] = {
        {4,
         4,
         {{0, 0},
          {0, 1},
          {0, 2},
          {0, 3},
          {1, 3},
          {1, 2},
          {2, 2},
          {2, 3},
          {3, 3},
          {3, 2},
          {3, 1},
          {3, 0},
          {2, 0},
          {2, 1},
          {1, 1},
          {1, 0}}},
        {6, 4, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3},
                {2, 2}, {3, 2}, {3, 3}, {4, 3}, {5, 3}, {5, 2}, {4, 2}, {4, 1},
                {5, 1}, {5, 0}, {4, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 0}, {1, 0}}},
        {6, 6, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 2}, {2, 2}, {2, 3}, {2, 4},
                {1, 4}, {0, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {3, 4}, {4, 4}, {4, 5},
                {5, 5}, {5, 4}, {5, 3}, {5, 2}, {4, 2}, {4, 3}, {3, 3}, {3, 2}, {3, 1},
                {4, 1}, {5, 1}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(c.columns, c.rows), c.expected) << c.columns << " x " << c.rows;
}

// This sweeps all 1600 sizes, including the odd-by-odd grids that cannot close.
TEST(GridCurve, CoversEveryGridUpTo40By40) {
    for (int columns = 1; columns <= 40; ++columns)
        for (int rows = 1; rows <= 40; ++rows)
            ExpectCurveCovers(columns, rows);
}

TEST(GridCurve, SingleRowsAndColumnsAreStraightLines) {
    for (int n : {1, 2, 3, 7, 300}) {
        Path row = Walk(n, 1), column = Walk(1, n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(row[i], std::make_pair(i, 0));
            EXPECT_EQ(column[i], std::make_pair(0, i));
        }
    }
}

// The sizes sit just above and well above 256 cells a side, and include both orientations of the
// same shape.
TEST(GridCurve, HandlesGridsWiderThan256Cells) {
    for (auto [columns, rows] : {std::pair{300, 258}, {258, 300}, {257, 3}, {512, 512}, {301, 301}})
        ExpectCurveCovers(columns, rows);
}
