#pragma once

#include "display/SceneNodes.h"

#include <vector>

class DimensionSet;
class GlyphLayout;

// The nested grid of a dimensional stacking: the even-numbered dimensions of the list nest
// along x, the odd-numbered ones along y, each subdividing the cells of the dimension two
// places before it. Level k of the grid is dimension k.
class GridNode : public StructureNode {
public:
    // The cell of a bin: its centre and half sizes, a hair smaller than the cell.
    struct Cell {
        float x = 0.0f, y = 0.0f, halfWidth = 0.0f, halfHeight = 0.0f;
    };
    // The lines of one level: x positions of vertical lines or y positions of horizontal ones.
    struct Lines {
        std::vector<float> positions;
        bool vertical = false;
    };

    void setLayout(GlyphLayout* layout) { layout_ = layout; }
    // Takes the list's dimension count and bin counts (not the list itself).
    void setDimensions(const DimensionSet* dimensions);

    int levelCount() const { return static_cast<int>(binCounts_.size()); }
    // For the bin coordinates of every level, in level order.
    Cell stackedPosition(const std::vector<int>& coordinates) const;
    // Levels 0 and 1 give the outer lines too; deeper levels only the lines inside each cell
    // of the level two above. A level finer than any stacking the bin iterator accepts
    // gives no line.
    Lines linePositions(int level) const;
    // The layout's depth of the bin.
    float depth(int binId) const;

private:
    GlyphLayout* layout_ = nullptr;
    std::vector<int> binCounts_; // per level
};
