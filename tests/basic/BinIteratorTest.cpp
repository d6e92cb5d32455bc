/*
 * Checks that a bin iterator reads every item from its item iterator before its first next call
 * and counts them into the cells of the mixed-radix grid that the set's bin counts span. It yields
 * one record per non-empty cell, largest coordinate sum first, fewer items first among equal sums,
 * and places the records in that order on a grid over the unit square. It also covers restarts,
 * the silent cell limit, items outside the grid, sets without dimensions and a loaded flat file.
 */
#include "BinnedItems.h"
#include "OkcFixture.h"

#include "basic/BinIterator.h"
#include "basic/DataSourceBase.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// One yielded bin, reduced to what the order and layout tests compare; x and y are compared
// exactly, so expected positions must be exact grid centres.
struct Bin {
    std::vector<int> coordinates;
    int index, items;
    double x, y;
    bool operator==(const Bin& o) const {
        return coordinates == o.coordinates && index == o.index && items == o.items && x == o.x &&
               y == o.y;
    }
};

// Lets gtest print a Bin readably in failure messages.
void PrintTo(const Bin& bin, std::ostream* out) {
    *out << "bin " << bin.index << " (" << ::testing::PrintToString(bin.coordinates) << ") items "
         << bin.items << " at " << bin.x << "," << bin.y;
}

// Drains the rest of the iterator: a null record while isDone is still false is a failure, and
// once done, next must go on returning null.
std::vector<Bin> binsOf(BinIterator& bins) {
    std::vector<Bin> seen;
    while (!bins.isDone()) {
        auto* bin = bins.next();
        if (!bin) {
            ADD_FAILURE() << "null before done";
            break;
        }
        seen.push_back({bin->coordinates, bin->binIndex, bin->itemsInBin, bin->x, bin->y});
    }
    EXPECT_EQ(bins.next(), nullptr);
    return seen;
}

} // namespace

TEST(BinIterator, IndexesCellsMixedRadixWithTheFirstDimensionMostSignificant) {
    BinnedDimensions dims({5, 5, 5});
    BinnedItemIterator items(&dims.set, {{{1, 2, 3}}, {{1, 2, 3}}});
    BinIterator bins(items, &dims.set);
    // Every item has already been read by the constructor, before any next call.
    EXPECT_TRUE(items.isDone());
    auto* record = bins.next();
    ASSERT_NE(record, nullptr);
    // 1 x 25 + 2 x 5 + 3 = 38: each coordinate is weighted by the product of the bin counts after
    // it.
    EXPECT_EQ(record->binIndex, 38);
    EXPECT_THAT(record->coordinates, ElementsAre(1, 2, 3));
    EXPECT_EQ(record->itemsInBin, 2);
    EXPECT_EQ(record->totalItems, 2);
    EXPECT_EQ(record->nonEmptyBinCount, 1);
    EXPECT_EQ(record->dimensions, &dims.set);
    EXPECT_DOUBLE_EQ(record->x, 0.5);
    // A lone cell fills the unit square, with half sizes kept just under 0.5.
    EXPECT_DOUBLE_EQ(record->halfWidth, 0.499);
    EXPECT_DOUBLE_EQ(record->halfHeight, 0.499);
    EXPECT_TRUE(bins.isDone());
    EXPECT_FALSE(bins.tooManyBins());
}

TEST(BinIterator, YieldsLargerCoordinateSumsFirstInSuccessiveGridCells) {
    BinnedDimensions dims({5, 5});
    BinnedItemIterator items(&dims.set, {{{1, 2}}, {{2, 3}}});
    BinIterator bins(items, &dims.set);
    auto* first = bins.next();
    ASSERT_NE(first, nullptr);
    // One column of two cells, 1 wide and 0.5 high.
    EXPECT_DOUBLE_EQ(first->halfWidth, 0.499);
    EXPECT_DOUBLE_EQ(first->halfHeight, 0.249);
    // {2,3} has index 2 x 5 + 3 = 13 and sum 5, so it comes before {1,2}, which has index 7 and
    // sum 3.
    EXPECT_EQ(first->binIndex, 13);
    EXPECT_EQ(first->x, 0.5);
    EXPECT_EQ(first->y, 0.25);
    EXPECT_THAT(binsOf(bins), ElementsAre(Bin{{1, 2}, 7, 1, 0.5, 0.75}));
}

TEST(BinIterator, PutsTheBinWithFewerItemsFirstAmongEqualSums) {
    BinnedDimensions dims({3, 3});
    BinnedItemIterator items(
        &dims.set, {{{0, 0}}, {{1, 2}}, {{2, 1}}, {{1, 2}}, {{0, 1}}, {{0, 0}}, {{1, 2}}});
    BinIterator bins(items, &dims.set);
    // {2,1} and {1,2} both sum to 3, so the one item of {2,1} goes before the three of {1,2}. Then
    // come {0,1} with sum 1 and {0,0} with sum 0. The four cells fill a 2 x 2 grid row by row,
    // left to right.
    EXPECT_THAT(binsOf(bins),
                ElementsAre(Bin{{2, 1}, 7, 1, 0.25, 0.25}, Bin{{1, 2}, 5, 3, 0.75, 0.25},
                            Bin{{0, 1}, 1, 1, 0.25, 0.75}, Bin{{0, 0}, 0, 2, 0.75, 0.75}));
}

TEST(BinIterator, ARestartedIteratorYieldsTheSameBinsFromTheFirst) {
    BinnedDimensions dims({3, 3});
    const std::vector<std::vector<int>> cells = {{0, 0}, {1, 2}, {2, 1}, {1, 2}};
    BinnedItemIterator items(&dims.set, {{cells[0]}, {cells[1]}, {cells[2]}, {cells[3]}});
    BinnedItemIterator sameItems(&dims.set, {{cells[0]}, {cells[1]}, {cells[2]}, {cells[3]}});
    BinIterator bins(items, &dims.set);
    BinIterator counted(sameItems, &dims.set);
    // Identical items through a second iterator give the order every restart must reproduce: three
    // cells, since {1,2} is listed twice.
    const std::vector<Bin> expected = binsOf(counted);
    ASSERT_EQ(expected.size(), 3u);
    bins.next(); // a restart does not continue where its source stands
    const std::unique_ptr<BinIterator> again = bins.restarted();
    auto* first = again->next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->totalItems, 4);
    EXPECT_EQ(first->nonEmptyBinCount, 3);
    EXPECT_DOUBLE_EQ(first->halfWidth, 0.499);
    EXPECT_EQ(first->dimensions, &dims.set);
    // Two restarts yield the same bins, so restarting does not use up the source.
    EXPECT_EQ(binsOf(*bins.restarted()), expected);
    EXPECT_EQ(binsOf(*bins.restarted()), expected);
}

TEST(BinIterator, RefusesMoreThanTheCellLimitSilently) {
    struct Case {
        std::vector<int> binCounts;
        bool refused;
    };
    // 110,000 cells are refused and 100,000 accepted, so the limit lies in between.
    const Case cases[] = {
        {{100, 100, 11}, true},
        {{100, 100, 10}, false},
        // 65536 x 65537 wraps to 65536 in 32 bits, which would pass a check made afterwards.
        {{65536, 65537}, true},
        {{2, 65536, 65536}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.binCounts));
        RecordingFeedback feedback;
        BinnedDimensions dims(c.binCounts);
        BinnedItemIterator items(&dims.set, {{std::vector<int>(c.binCounts.size(), 1)}});
        BinIterator bins(items, &dims.set);
        EXPECT_EQ(bins.tooManyBins(), c.refused);
        EXPECT_EQ(bins.isDone(), c.refused);
        // binTotalOf reports 0 for a refused set.
        EXPECT_EQ(BinIterator::binTotalOf(dims.set) == 0, c.refused);
        if (c.refused) {
            EXPECT_EQ(bins.next(), nullptr);
        }
        // The refusal itself shows no message.
        EXPECT_THAT(feedback.messages(), IsEmpty());
    }
}

TEST(BinIterator, CountsNoItemOutsideTheGrid) {
    BinnedDimensions dims({2, 3});
    // With bin counts 2 and 3, only coordinates 0..1 and 0..2 count. A negative coordinate, one at
    // or past the bin count, the smallest int, or a record without the set's dimensions drops its
    // item.
    BinnedItemIterator items(&dims.set, {{{1, 2}},
                                         {{-1, 0}},
                                         {{0, 3}},
                                         {{2, 0}},
                                         {{0, -2147483647 - 1}},
                                         {{}}, // a record without the set's dimensions
                                         {{1, 2}}});
    BinIterator bins(items, &dims.set);
    // Only the two {1,2} items remain: index 1 x 3 + 2 = 5, one cell filling the whole square.
    EXPECT_THAT(binsOf(bins), ElementsAre(Bin{{1, 2}, 5, 2, 0.5, 0.5}));
}

TEST(BinIterator, YieldsNothingWithoutDimensions) {
    DimensionSet none;
    BinnedItemIterator items(&none, {{{}}});
    BinIterator bins(items, &none);
    EXPECT_TRUE(bins.isDone());
    EXPECT_FALSE(bins.tooManyBins());
    EXPECT_EQ(bins.next(), nullptr);
    // A null set yields nothing, just as an empty one does.
    BinIterator noSet(items, nullptr);
    EXPECT_TRUE(noSet.isDone());
}

TEST(BinIterator, StacksAFlatFileWithValuesFarBeyondItsRanges) {
    // x spans 0..10 in 5 bins and y spans 0..10 in 2. For example, (1e308, 7) lands in (4, 1), and
    // (5, -1e308) in (2, 0), since 5 / 10 x 5 = 2.5.
    OkcDataset data("2 5\nx\ny\n0 10 5\n0 10 2\n"
                    "-1e308 3\n1e308 7\n-1e300 1\n5 -1e308\n5 -1e300\n");
    ASSERT_TRUE(data.loaded);
    auto items = data.source.createItemIterator(&data.dims, nullptr, false, false,
                                                DataSourceBase::BinIndices, true, false);
    BinIterator bins(*items, &data.dims);
    std::vector<std::pair<std::vector<int>, int>> counts;
    int total = 0;
    while (auto* bin = bins.next()) {
        counts.emplace_back(bin->coordinates, bin->itemsInBin);
        total = bin->totalItems;
    }
    // All five items are counted, so none is dropped for its extreme value.
    EXPECT_EQ(total, 5);
    // Values below the range fall in the first bin, above it in the last.
    EXPECT_THAT(counts, UnorderedElementsAre(std::pair{std::vector{0, 0}, 2},
                                             std::pair{std::vector{4, 1}, 1},
                                             std::pair{std::vector{2, 0}, 2}));
}
