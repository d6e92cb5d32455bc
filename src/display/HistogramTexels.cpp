/*
 * Fills the texture of a class-histogram glyph, one cell per class, row by row from the top left.
 * sizeFor and mostClasses convert between a class count and a texture size, each step being a cell
 * height plus a one-texel gap. build resizes the texture to sizeFor, makes the whole texture
 * transparent so the gaps stay see-through, then paints every cell of every row, including cells
 * past the last class.
 */
#include "display/HistogramTexels.h"

#include "display/ColorScheme.h"

#include <algorithm>

namespace HistogramTexels {

namespace {

void FillCell(GlyphTexels& out, int row, int column, const float texel[4]) {
    // The +1 skips the gap before the cell: row 1, column 2 starts at y 25, x 18 and fills y 25 to
    // 48, x 18 to 25.
    const int top = row * (kCellHeight + 1);
    const int left = column * (kCellWidth + 1);
    for (int y = top; y < top + kCellHeight; ++y) {
        for (int x = left; x < left + kCellWidth; ++x)
            out.set(y * out.width + x, texel[0], texel[1], texel[2], texel[3]);
    }
}

int rowsFor(int binCount) {
    // Rounds the class count up to whole rows, treats a negative count as zero, and keeps at least
    // one row: 15 classes give (15 + 6) / 7 = 3 rows, 0 classes give 1.
    return std::max(1, (std::max(binCount, 0) + kColumns - 1) / kColumns);
}

} // namespace

Size sizeFor(int binCount) {
    // The last gap is dropped on both sides: the width is 7 * 9 - 1 = 62 and 15 classes give a
    // height of 3 * 25 - 1 = 74.
    return {kColumns * (kCellWidth + 1) - 1, rowsFor(binCount) * (kCellHeight + 1) - 1};
}

int mostClasses(int limit) {
    // Integer division drops a partial row: a limit of 74 gives 75 / 25 = 3 rows, or 21 classes.
    return (limit + 1) / (kCellHeight + 1) * kColumns;
}

void build(int binCount, const int* counts, int largestCount, const ColorScheme& scheme,
           GlyphTexels& out) {
    const int n = std::max(binCount, 0);
    const int rows = rowsFor(n);
    const Size size = sizeFor(n);
    out.resize(size.width, size.height);
    out.fill(1.0f, 1.0f, 1.0f, 0.0f); // the gaps: transparent
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int bin = row * kColumns + column;
            float texel[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // black
            if (bin < n && counts[bin] > 0 && largestCount > 0) {
                // 9 * count is taken in long long so a large count cannot overflow; count 5 of a
                // largest 12 gives 45 / 12 = step 3.
                const long long step = std::clamp(9LL * counts[bin] / largestCount, 0LL, 9LL);
                const Color c = scheme.color(ColorScheme::HistogramSteps, static_cast<int>(step));
                // The channels are stored as one minus the scheme colour, so the all-ones default
                // is the black of an empty cell.
                texel[0] = 1.0f - c.r;
                texel[1] = 1.0f - c.g;
                texel[2] = 1.0f - c.b;
                texel[3] = c.a;
            }
            FillCell(out, row, column, texel);
        }
    }
}

} // namespace HistogramTexels
