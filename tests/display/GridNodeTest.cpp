#include "display/GridNode.h"
#include "basic/DimensionSet.h"
#include "basic/NumericDimension.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Numeric dimensions with the bin counts asked for.
class Dimensions {
public:
    explicit Dimensions(const std::vector<int>& binCounts) {
        for (int bins : binCounts) {
            owned_.push_back(std::make_unique<NumericDimension>());
            owned_.back()->setBinCount(bins);
            set_.add(owned_.back().get());
        }
    }
    const DimensionSet* set() const { return &set_; }

private:
    std::vector<std::unique_ptr<NumericDimension>> owned_;
    DimensionSet set_;
};

// A grid over the dimensions.
struct Grid : Dimensions {
    explicit Grid(const std::vector<int>& binCounts) : Dimensions(binCounts) {
        node.setDimensions(set());
    }
    GridNode node;
};

struct CellCase {
    std::vector<int> binCounts;
    std::vector<int> coordinates;
    double left, top, width, height; // the cell
};

TEST(GridNodeTest, PlacesABinInItsNestedCell) {
    for (const CellCase& c : {
             CellCase{{3, 2}, {2, 1}, 2 / 3.0, 0.5, 1 / 3.0, 0.5},
             CellCase{{4}, {1}, 0.25, 0.0, 0.25, 1.0}, // full-height columns
             CellCase{{3, 2, 2}, {1, 0, 1}, 1 / 3.0 + 1 / 6.0, 0.0, 1 / 6.0, 0.5},
             // Every level nests, beyond the six whose lines are drawn.
             CellCase{
                 {2, 2, 2, 2, 2, 2, 2}, {1, 0, 1, 0, 1, 0, 1}, 15 / 16.0, 0.0, 1 / 16.0, 1 / 8.0},
         }) {
        const GridNode::Cell cell = Grid(c.binCounts).node.stackedPosition(c.coordinates);
        EXPECT_NEAR(cell.halfWidth, c.width / 2 - 0.0001, 1e-6);
        EXPECT_NEAR(cell.halfHeight, c.height / 2 - 0.0001, 1e-6);
        EXPECT_NEAR(cell.x, c.left + c.width / 2 - 0.0001, 1e-6);
        EXPECT_NEAR(cell.y, c.top + c.height / 2 - 0.0001, 1e-6);
    }
}

// A cell narrower than the gap between cells has no extent, never a negative one, and its
// centre stays inside it.
TEST(GridNodeTest, ACellNarrowerThanTheGapHasZeroHalfSizes) {
    const GridNode::Cell cell = Grid({100, 100, 100}).node.stackedPosition({99, 99, 99});
    EXPECT_EQ(cell.halfWidth, 0.0f);
    EXPECT_NEAR(cell.halfHeight, 0.005 - 0.0001, 1e-6);
    EXPECT_NEAR(cell.x, 99 / 100.0 + 99 / 10000.0, 1e-6);
}

// Finer than any stacking the bin iterator accepts, a level would need more lines than memory
// holds (or overflow their count): it gives none, and the outer levels still give theirs.
TEST(GridNodeTest, ALevelTooFineToStackGivesNoLines) {
    const Grid fine({100000, 1, 100000, 1, 3});
    const GridNode& grid = fine.node;
    EXPECT_EQ(grid.linePositions(0).positions.size(), 100001u);
    EXPECT_TRUE(grid.linePositions(2).positions.empty());
    EXPECT_TRUE(grid.linePositions(4).positions.empty());
    EXPECT_TRUE(grid.linePositions(3).positions.empty()) << "one bin has no inner line";
    EXPECT_FALSE(grid.linePositions(3).vertical);
}

} // namespace
