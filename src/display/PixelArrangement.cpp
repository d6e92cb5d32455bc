/*
 * Computes where each item of a pixel glyph goes in a width x height texture, in one of four
 * orders. Each arrangement is sized first, then texelOf gets one texel per item in item order, and
 * Finished collects the texels left over. An empty or negative count yields the default one-texel
 * texture with that texel empty. The quadrant order uses a recursive walk over doubled coordinates
 * so that cell centres fall on integers.
 */
#include "display/PixelArrangement.h"

#include <cmath>

namespace {

PixelArrangement SizedArrangement(int width, int height, int itemCount) {
    PixelArrangement arrangement;
    arrangement.width = width;
    arrangement.height = height;
    arrangement.texelOf.reserve(static_cast<size_t>(itemCount));
    return arrangement;
}

// Lists the texels that no item took.
PixelArrangement Finished(PixelArrangement arrangement) {
    // Indexed by texel, width x height entries in all; each item's texel marks one entry.
    std::vector<bool> taken(static_cast<size_t>(arrangement.width) * arrangement.height, false);
    for (int texel : arrangement.texelOf)
        taken[static_cast<size_t>(texel)] = true;
    for (size_t texel = 0; texel < taken.size(); ++texel) {
        if (!taken[texel])
            arrangement.emptyTexels.push_back(static_cast<int>(texel));
    }
    return arrangement;
}

// Width from the square root, height as many rows as the items need.
PixelArrangement RowsOrColumns(int itemCount) {
    // Example: 5 items give width 2 and height 5 / 2 = 2, raised to 3 because 2 x 2 < 5, so 6
    // texels with one empty. Needs itemCount > 0, since for 0 the width is 0 and would be the
    // divisor.
    const int width = IntegerSquareRoot(itemCount);
    int height = itemCount / width;
    if (width * height != itemCount)
        ++height;
    return SizedArrangement(width, height, itemCount);
}

// One step of the recursive quadrant walk, in ints that truncate towards zero.
struct QuadrantWalk {
    PixelArrangement& arrangement;
    int itemCount;
    int counter = 0;

    // x0, y0 is a corner and u, v are the two edge vectors of the current square, all doubled.
    // Each level halves them into four sub-squares, the first with u and v swapped and the last
    // with them reversed and swapped.
    void step(int x0, int y0, int ux, int uy, int vx, int vy, int level) {
        if (level <= 0) {
            // Cells past the item count are still walked but take nothing, so 5 items in a 4 x 4
            // square fill only the first 5 cells of the order.
            if (counter >= itemCount)
                return;
            // The cell's centre in doubled units, halved back to a column and a row.
            const int column = (x0 + (ux + vx) / 2 - 1) / 2;
            const int row = (y0 + (uy + vy) / 2 - 1) / 2;
            arrangement.texelOf.push_back(row * arrangement.width + column);
            ++counter;
            return;
        }
        // For 4 items (side 2, level 1) the four calls place texels 0, 1, 3, 2: top left, top
        // right, bottom right, bottom left.
        step(x0, y0, vx / 2, vy / 2, ux / 2, uy / 2, level - 1);
        step(x0 + ux / 2, y0 + uy / 2, ux / 2, uy / 2, vx / 2, vy / 2, level - 1);
        step(x0 + ux / 2 + vx / 2, y0 + uy / 2 + vy / 2, ux / 2, uy / 2, vx / 2, vy / 2, level - 1);
        step(x0 + ux / 2 + vx, y0 + uy / 2 + vy, (-vx) / 2, (-vy) / 2, (-ux) / 2, (-uy) / 2,
             level - 1);
    }
};

} // namespace

int IntegerSquareRoot(int n) {
    // The double result is corrected down and then up; the upward test uses long long so that
    // (root + 1) squared cannot overflow int.
    int root = static_cast<int>(std::sqrt(static_cast<double>(n)));
    while (root > 0 && root * root > n)
        --root;
    while (static_cast<long long>(root + 1) * (root + 1) <= n)
        ++root;
    return root;
}

PixelArrangement SpiralArrangement(int itemCount) {
    if (itemCount <= 0)
        return Finished(PixelArrangement());
    // side is the smallest value with side x side >= itemCount; for example, 5 items give side 3.
    int side = IntegerSquareRoot(itemCount);
    if (itemCount > side * side)
        ++side;
    PixelArrangement arrangement = SizedArrangement(side, side, itemCount);
    // Starts at the centre and walks legs of length 1, 1, 2, 2, 3, 3 and so on, turning up, left,
    // down, right; legCounter / 2 gives those lengths. For 9 items the texels are 4, 1, 0, 3, 6,
    // 7, 8, 5, 2.
    int column = side / 2, row = side / 2;
    int direction = 0; // 0 up, 1 left, 2 down, 3 right
    int legCounter = 2;
    int stepsLeft = legCounter / 2;
    for (int i = 0; i < itemCount; ++i) {
        arrangement.texelOf.push_back(row * side + column);
        switch (direction) {
        case 0:
            --row;
            break;
        case 1:
            --column;
            break;
        case 2:
            ++row;
            break;
        default:
            ++column;
            break;
        }
        if (--stepsLeft == 0) {
            direction = (direction + 1) % 4;
            ++legCounter;
            stepsLeft = legCounter / 2;
        }
    }
    return Finished(std::move(arrangement));
}

PixelArrangement QuadrantArrangement(int itemCount) {
    if (itemCount <= 0)
        return Finished(PixelArrangement());
    // side is the smallest power of two whose square holds all items, and level is its exponent: 5
    // items give side 4, level 2.
    int side = 1, level = 0;
    while (static_cast<long long>(side) * side < itemCount) {
        side *= 2;
        ++level;
    }
    PixelArrangement arrangement = SizedArrangement(side, side, itemCount);
    QuadrantWalk walk{arrangement, itemCount};
    // The edge vectors are 2 x side because the walk works in doubled coordinates.
    walk.step(0, 0, 2 * side, 0, 0, 2 * side, level);
    return Finished(std::move(arrangement));
}

PixelArrangement VerticalArrangement(int itemCount) {
    if (itemCount <= 0)
        return Finished(PixelArrangement());
    PixelArrangement arrangement = RowsOrColumns(itemCount);
    for (int i = 0; i < itemCount; ++i) {
        // Fills each column top to bottom before moving right: 5 items in a 2 x 3 texture give
        // texels 0, 2, 4, 1, 3.
        const int column = i / arrangement.height;
        const int row = i % arrangement.height;
        arrangement.texelOf.push_back(row * arrangement.width + column);
    }
    return Finished(std::move(arrangement));
}

PixelArrangement HorizontalArrangement(int itemCount) {
    if (itemCount <= 0)
        return Finished(PixelArrangement());
    PixelArrangement arrangement = RowsOrColumns(itemCount);
    // Item i is texel i, row by row; the last row may be partly empty.
    for (int i = 0; i < itemCount; ++i)
        arrangement.texelOf.push_back(i);
    return Finished(std::move(arrangement));
}

PixelArrangement ArrangePixels(PixelStyle style, int itemCount) {
    switch (style) {
    case PixelStyle::Quadrants:
        return QuadrantArrangement(itemCount);
    case PixelStyle::Vertical:
        return VerticalArrangement(itemCount);
    case PixelStyle::Horizontal:
        return HorizontalArrangement(itemCount);
    case PixelStyle::Spiral:
        // Spiral and any value outside the enum both fall through to the spiral.
        break;
    }
    return SpiralArrangement(itemCount);
}
