/*
 * Places n items at cell centres inside the unit square, writing x and y into caller arrays of at
 * least n elements and the cell size into the reference arguments. grid_layout fills rows left to
 * right with floor(sqrt(n)) columns. spiral_layout starts at the middle cell of a square of side
 * ceil(sqrt(n)) and walks outward, turning up, left, down and right. For n below 1, both write
 * nothing and give zero cell sizes.
 */
#include "basic/GridLayout.h"

#include <cmath>

namespace {

// floor(sqrt(n)) for n >= 0, exact where the floating-point root rounds up or down.
int integerSqrt(int n) {
    int root = static_cast<int>(std::sqrt(static_cast<double>(n)));
    while (static_cast<long long>(root) * root > n)
        --root;
    while (static_cast<long long>(root + 1) * (root + 1) <= n)
        ++root;
    return root;
}

bool placesNothing(int n, double& cellWidth, double& cellHeight) {
    if (n >= 1)
        return false;
    cellWidth = cellHeight = 0.0;
    return true;
}

} // namespace

void grid_layout(int n, double x[], double y[], double& cellWidth, double& cellHeight) {
    if (placesNothing(n, cellWidth, cellHeight))
        return;
    const int columns = integerSqrt(n);
    // Rows round up: n = 10 gives 3 columns and 4 rows, and the last row holds one item.
    const int rows = n / columns + (n % columns != 0 ? 1 : 0);
    cellWidth = 1.0 / columns;
    cellHeight = 1.0 / rows;
    for (int i = 0; i < n; ++i) {
        x[i] = (i % columns) * cellWidth + cellWidth / 2;
        y[i] = (i / columns) * cellHeight + cellHeight / 2;
    }
}

void spiral_layout(int n, double x[], double y[], double& cellWidth, double& cellHeight) {
    if (placesNothing(n, cellWidth, cellHeight))
        return;
    const int root = integerSqrt(n);
    const int side = root * root < n ? root + 1 : root;
    cellWidth = 1.0 / side;
    cellHeight = 1.0 / root;
    static const int rowStep[4] = {-1, 0, 1, 0};
    static const int columnStep[4] = {0, -1, 0, 1};
    int row = side / 2, column = side / 2;
    int direction = 0, runLength = 1, stepsInRun = 0, runsOfThisLength = 0;
    for (int i = 0; i < n; ++i) {
        x[i] = column * cellWidth + cellWidth / 2;
        y[i] = row * cellHeight + cellHeight / 2;
        row += rowStep[direction];
        column += columnStep[direction];
        if (++stepsInRun < runLength)
            continue;
        stepsInRun = 0;
        direction = (direction + 1) % 4;
        // Run lengths go 1, 1, 2, 2, 3, 3, and so on: each length serves two turns, which winds
        // the walk into a square spiral.
        if (++runsOfThisLength == 2) {
            runsOfThisLength = 0;
            ++runLength;
        }
    }
}
