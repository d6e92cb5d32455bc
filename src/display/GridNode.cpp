/*
 * Computes the geometry of a dimensional-stacking grid from the bin counts of its dimensions: the
 * cell of one bin combination within the unit square, and the grid-line positions of each level.
 * setDimensions must run first, because both computations read binCounts_. depth delegates to the
 * glyph layout given by setLayout.
 */
#include "display/GridNode.h"

#include "basic/BinIterator.h"
#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "display/GlyphLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

// Leaves a gap between neighbouring cells.
constexpr float kCellInset = 0.0001f;

} // namespace

void GridNode::setDimensions(const DimensionSet* dimensions) {
    binCounts_.clear();
    for (int i = 0; dimensions && i < dimensions->count(); ++i)
        binCounts_.push_back(dimensions->at(i)->binCount());
}

// Each level divides its axis's current cell by that level's bin count. For bins {2,3,4} and
// coordinates {1,2,3}: x gets 1/2 then 1/8, so left x = 0.5 + 3·0.125 = 0.875; y gets 1/3, so left
// y = 2/3. The result is halfWidth 0.0624 and x 0.9374. With fewer coordinates than levels the
// cell stays coarser.
GridNode::Cell GridNode::stackedPosition(const std::vector<int>& coordinates) const {
    const int levels = std::min(levelCount(), static_cast<int>(coordinates.size()));
    float left[2] = {0.0f, 0.0f};
    float size[2] = {1.0f, 1.0f};
    for (int i = 0; i < levels; ++i) {
        const int axis = i % 2;
        size[axis] /= static_cast<float>(binCounts_[i]);
        left[axis] += static_cast<float>(coordinates[i]) * size[axis];
    }
    Cell cell;
    // Cells narrower than the gap get no extent rather than a negative one.
    cell.halfWidth = std::max(size[0] / 2 - kCellInset, 0.0f);
    cell.halfHeight = std::max(size[1] / 2 - kCellInset, 0.0f);
    cell.x = left[0] + cell.halfWidth;
    cell.y = left[1] + cell.halfHeight;
    return cell;
}

// For bins {2,3,4} at level 2, the x axis has 4·2 = 8 cells with step 0.125. The line indices 0
// and 4 are skipped because level 0 already draws them, leaving positions 1–3 and 5–7.
GridNode::Lines GridNode::linePositions(int level) const {
    Lines lines;
    // Orientation is set before the range check, so an out-of-range level still reports it, with
    // no positions.
    lines.vertical = level % 2 == 0;
    if (level < 0 || level >= levelCount())
        return lines;
    const int bins = binCounts_[level];
    if (level < 2) {
        const float step = 1.0f / static_cast<float>(bins);
        float position = 0.0f;
        for (int j = 0; j <= bins; ++j, position += step)
            lines.positions.push_back(position);
        return lines;
    }
    // Cells along this axis at this level; bounded before it can overflow.
    std::int64_t cells = bins;
    for (int below = level - 2; below >= 0; below -= 2) {
        cells *= binCounts_[below];
        // The product is held in 64 bits and checked after each factor, so it cannot overflow
        // before it is compared with BinIterator::kMaxBins.
        if (cells > BinIterator::kMaxBins)
            return lines;
    }
    const int n = static_cast<int>(cells);
    const float step = 1.0f / static_cast<float>(n);
    float position = 0.0f;
    for (int j = 0; j < n; ++j, position += step) {
        if (j % bins != 0)
            lines.positions.push_back(position);
    }
    return lines;
}

float GridNode::depth(int binId) const {
    return layout_ ? layout_->depth(binId) : 0.0f;
}
