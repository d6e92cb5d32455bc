/*
 * Tests ArrangePixels and the per-style arrangement functions. Each maps item indices to texels of
 * a width × height texture in texelOf and lists the texels no item uses in emptyTexels. Texels are
 * row-major indices, so Cells turns each into a (column, row) pair using width. The checks cover
 * worked examples for each style, one texel per item with no overlap for 1 to 400 items, zero
 * items for every style including an unknown one, and IntegerSquareRoot at and just below perfect
 * squares.
 */
#include "display/PixelArrangement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAreArray;

using Cell = std::pair<int, int>; // column, row

std::vector<Cell> Cells(const PixelArrangement& arrangement) {
    std::vector<Cell> cells;
    // For example, texel 7 in a texture of width 3 is column 1, row 2.
    for (int texel : arrangement.texelOf)
        cells.emplace_back(texel % arrangement.width, texel / arrangement.width);
    return cells;
}

TEST(PixelArrangementTest, TheStylesPlaceTheirExampleItems) {
    struct Case {
        PixelStyle style;
        int items;
        int width, height;
        std::vector<Cell> cells; // of the first items
    };
    // A spiral of 10 starts at (2, 2) in a 4 × 4 texture and winds outward; horizontal fills rows
    // of 3, and vertical fills columns of 4.
    const Case cases[] = {
        {PixelStyle::Spiral,
         10,
         4,
         4,
         {{2, 2}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}}},
        {PixelStyle::Horizontal, 10, 3, 4, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}},
        {PixelStyle::Vertical, 10, 3, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}}},
        {PixelStyle::Quadrants, 4, 2, 2, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {PixelStyle::Quadrants, 5, 4, 4, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}}},
        {PixelStyle::Spiral, 1, 1, 1, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "style " << static_cast<int>(c.style) << ", " << c.items << " items");
        const PixelArrangement arrangement = ArrangePixels(c.style, c.items);
        EXPECT_EQ(arrangement.width, c.width);
        EXPECT_EQ(arrangement.height, c.height);
        std::vector<Cell> cells = Cells(arrangement);
        // Only the listed first items are compared; resize drops the rest.
        cells.resize(c.cells.size());
        EXPECT_THAT(cells, ElementsAreArray(c.cells));
    }
    const PixelArrangement horizontal = HorizontalArrangement(10);
    // Horizontal item 9 starts the fourth row: 9 % 3 = 0, 9 / 3 = 3.
    EXPECT_EQ(Cells(horizontal)[9], Cell(0, 3));
    // Vertical item 9 with columns of 4: column 9 / 4 = 2, row 9 % 4 = 1.
    EXPECT_EQ(Cells(VerticalArrangement(10))[9], Cell(2, 1));
    // The six texels of no item in the spiral of 10.
    EXPECT_EQ(SpiralArrangement(10).emptyTexels.size(), 6u);
}

TEST(PixelArrangementTest, EveryItemGetsATexelOfItsOwnInsideTheTexture) {
    for (PixelStyle style : {PixelStyle::Spiral, PixelStyle::Quadrants, PixelStyle::Vertical,
                             PixelStyle::Horizontal}) {
        for (int n = 1; n <= 400; ++n) {
            SCOPED_TRACE(testing::Message()
                         << "style " << static_cast<int>(style) << ", " << n << " items");
            const PixelArrangement arrangement = ArrangePixels(style, n);
            const int texels = arrangement.width * arrangement.height;
            ASSERT_EQ(static_cast<int>(arrangement.texelOf.size()), n);
            std::set<int> taken;
            for (int texel : arrangement.texelOf) {
                ASSERT_GE(texel, 0);
                ASSERT_LT(texel, texels);
                // A failed insert means two items share a texel.
                ASSERT_TRUE(taken.insert(texel).second) << "texel " << texel << " twice";
            }
            // The empty texels are exactly the others.
            ASSERT_EQ(static_cast<int>(arrangement.emptyTexels.size()), texels - n);
            for (int texel : arrangement.emptyTexels)
                ASSERT_EQ(taken.count(texel), 0u);
        }
    }
}

TEST(PixelArrangementTest, NoItemsGiveOneEmptyTexel) {
    for (PixelStyle style : {PixelStyle::Spiral, PixelStyle::Quadrants, PixelStyle::Vertical,
                             PixelStyle::Horizontal, static_cast<PixelStyle>(99)}) {
        const PixelArrangement arrangement = ArrangePixels(style, 0);
        // Even zero items give a one-texel texture, and that texel is listed as empty.
        EXPECT_EQ(arrangement.width * arrangement.height, 1) << static_cast<int>(style);
        EXPECT_TRUE(arrangement.texelOf.empty());
        EXPECT_THAT(arrangement.emptyTexels, ElementsAreArray({0}));
    }
}

TEST(PixelArrangementTest, IntegerSquareRootIsExactAroundSquares) {
    // 46340 is the largest root whose square fits in a 32-bit int.
    for (int root : {0, 1, 2, 316, 46340}) {
        EXPECT_EQ(IntegerSquareRoot(root * root), root);
        if (root > 0) {
            // Just below a square the root drops by one; for example, 316 × 316 - 1 gives 315.
            // Root 0 is skipped, since -1 has no root.
            EXPECT_EQ(IntegerSquareRoot(root * root - 1), root - 1);
        }
    }
}

} // namespace
