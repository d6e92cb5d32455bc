/*
 * Tests the records that carry data to the views. ItemRecord is filled from a table row or from a
 * cluster node. ItemBlock allocates its arrays only on first use. LayoutRecord holds the layout
 * and selection maps and answers per-axis questions. Two numeric dimensions read from text serve
 * most of the tests.
 */
#include "basic/DateDimension.h"
#include "basic/DimensionSet.h"
#include "basic/ItemBlock.h"
#include "basic/ItemRecord.h"
#include "basic/LayoutRecord.h"
#include "basic/NumericDimension.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Two numeric dimensions over [0, 10] with ids 0 and 1.
struct TwoDimensions {
    TwoDimensions() {
        // A names line, then two range lines, each with minimum 0, maximum 10 and 5 bins.
        std::istringstream in("a b\n0 10 5\n0 10 5\n");
        EXPECT_TRUE(dims.read(in, 2));
    }
    ~TwoDimensions() { dims.deleteDimensions(); }
    DimensionSet dims;
};

// Supplies what fillFromNode reads: a mean, maximum and minimum per dimension, a leaf flag and a
// radius of 0.75.
struct FakeNode {
    bool leaf;
    double radius() const { return 0.75; }
    bool isLeaf() const { return leaf; }
    double mean(int d) const { return d == 0 ? 5.0 : 2.0; }
    double max(int d) const { return d == 0 ? 10.0 : 4.0; }
    double min(int d) const { return d == 0 ? 0.0 : 1.0; }
};

} // namespace

TEST(ItemRecord, FillsValuesAndBinsFromARow) {
    TwoDimensions two;
    ItemCell row[2];
    row[0].number = 2.5;
    row[1].number = 10.0;

    ItemRecord record(&two.dims, false, false);
    // A new record has item id -1 and counts as a leaf.
    EXPECT_EQ(record.itemId(), -1);
    EXPECT_TRUE(record.isLeaf());
    record.fillFromRow(row);
    // Over [0, 10], 2.5 normalizes to 0.25 and 10 to 1.
    EXPECT_EQ(record.value(0, 0, 0), 0.25);
    EXPECT_EQ(record.value(0, 0, 1), 1.0);
    EXPECT_EQ(record.extraValue(), 0.0);
    // Five bins over [0, 10] are 2 wide, so 2.5 falls in bin 1 and 10, the top end, in the last
    // bin, 4.
    record.fillBinsFromRow(row);
    EXPECT_EQ(record.binIndex(0), 1);
    EXPECT_EQ(record.binIndex(1), 4);

    ItemRecord wide(&two.dims, false, true);
    wide.fillFromRow(row);
    EXPECT_EQ(wide.value(0, 0, 0), 0.25);
    // With the third flag set, a row fill writes column 0 and leaves columns 1 and 2 at 0.
    EXPECT_EQ(wide.value(0, 1, 0), 0.0); // the low and high outputs are defined
    EXPECT_EQ(wide.value(0, 2, 0), 0.0);
}

TEST(ItemRecord, FillsFromClusterNodes) {
    TwoDimensions two;
    ItemRecord record(&two.dims, true, false);
    record.fillFromNode(FakeNode{false});
    EXPECT_FALSE(record.isLeaf());
    // Row 0 takes the means, row 1 the maxima and row 2 the minima, each normalized over [0, 10]:
    // 5 gives 0.5, 4 gives 0.4 and 1 gives 0.1. The extra value is the node's radius.
    EXPECT_EQ(record.value(0, 0, 0), 0.5);
    EXPECT_EQ(record.value(1, 0, 1), 0.4);
    EXPECT_EQ(record.value(2, 0, 1), 0.1);
    EXPECT_EQ(record.extraValue(), 0.75);

    record.fillFromNode(FakeNode{true}); // a leaf leaves rows 1 and 2 as they were
    EXPECT_TRUE(record.isLeaf());
    EXPECT_EQ(record.value(1, 0, 1), 0.4);

    // Without the second flag only row 0 is filled, here with dimension 1's mean, 2 / 10.
    ItemRecord single(&two.dims, false, false); // an inner node cannot overrun one row
    single.fillFromNode(FakeNode{false});
    EXPECT_EQ(single.value(0, 0, 1), 0.2);

    DimensionSet none;
    ItemRecord empty(&none, true, true);
    // With no dimensions, only the radius is stored.
    empty.fillFromNode(FakeNode{false});
    EXPECT_EQ(empty.dimensionCount(), 0);
    EXPECT_EQ(empty.extraValue(), 0.75);
}

TEST(ItemRecord, ThreeColumnsHoldADateNodesValues) {
    DateDimension day;
    std::istringstream in("01/01/2001 11/02/2001 5\n");
    ASSERT_TRUE(day.read(in));
    day.setId(0);
    DimensionSet dims;
    dims.add(&day);
    ItemRecord one(&dims, true, false), three(&dims, true, true);
    one.fillFromNode(FakeNode{false});
    three.fillFromNode(FakeNode{false});
    // The three-column record must give the same value in every row as the one-column record.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(three.value(row, 0, 0), one.value(row, 0, 0)) << row;
    // Row 1 holds the node maximum, 10, normalized over the date range; the test expects 10/305.
    EXPECT_DOUBLE_EQ(three.value(1, 0, 0), 10.0 / 305);
}

TEST(ItemBlock, AllocatesArraysOnFirstUseAndDropsThemOnANewCount) {
    ItemBlock block;
    // resize records the count without allocating; each array appears on its first set.
    block.resize(3);
    EXPECT_EQ(block.values(), nullptr);
    EXPECT_EQ(block.itemIds(), nullptr);
    block.setValue(1, 0.5);
    block.setItemId(2, 42);
    ASSERT_NE(block.values(), nullptr);
    EXPECT_EQ(block.values()[1], 0.5f);
    EXPECT_EQ(block.itemIds()[2], 42);
    EXPECT_EQ(block.positions(), nullptr);

    // Resizing to the same count keeps the arrays and their values, and a count of zero is
    // ignored. A new count drops the arrays.
    block.resize(3);
    EXPECT_EQ(block.values()[1], 0.5f);
    block.resize(0);
    EXPECT_EQ(block.count(), 3);
    block.resize(4);
    EXPECT_EQ(block.count(), 4);
    EXPECT_EQ(block.values(), nullptr);
    EXPECT_EQ(block.itemIds(), nullptr);
}

TEST(LayoutRecord, StoresTheMapsAndAnswersPerAxis) {
    TwoDimensions two;
    NumericDimension loose; // no id
    // A dimension with no id, added to the set and removed again at the end of the test, before
    // the set is cleaned up, because it lives on the stack.
    two.dims.add(&loose);
    PositionMap dimensionPositions, itemPositions;
    RankMap dimensionSelection, itemSelection, extra, filter;
    LayoutRecord record(&two.dims, true, false, &dimensionPositions, &itemPositions,
                        &dimensionSelection, &itemSelection, &extra, &filter);
    EXPECT_EQ(record.dimensionSelection(), &dimensionSelection);
    EXPECT_EQ(record.itemSelection(), &itemSelection);
    EXPECT_EQ(record.extraMap(), &extra);
    EXPECT_EQ(record.labelFilter(), &filter);
    // The two flags choose what is wanted: dimensions yes, items no.
    EXPECT_TRUE(record.dimensionsWanted());
    EXPECT_FALSE(record.itemsWanted());

    // count covers all three dimensions. dimensionId gives -1 for an index past the end, and the
    // id-less dimension at index 2 has no id.
    EXPECT_EQ(record.count(), 3);
    EXPECT_EQ(record.dimensionId(1), 1);
    EXPECT_FALSE(record.hasDimensionId(2));
    EXPECT_EQ(record.dimensionId(9), -1);
    EXPECT_EQ(record.axisColorValue(0), 1.0);
    EXPECT_EQ(record.axisColorValue(2), 0.0);
    EXPECT_EQ(record.axisWeight(2), 0.5);
    EXPECT_EQ(record.similarityToNext(2), 1.0);
    two.dims.removeLast();

    DimensionSet none;
    LayoutRecord empty(&none, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // With no dimensions, similarityToNext still answers 1.
    EXPECT_EQ(empty.similarityToNext(0), 1.0);
}
