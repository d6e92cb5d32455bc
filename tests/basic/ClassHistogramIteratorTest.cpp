/*
 * Checks that the class histogram iterator reads every item on construction and yields one
 * histogram for each dimension placed before the class dimension. For each class bin, a histogram
 * counts the items whose bin in that dimension is above 0, and it keeps the names of a limited
 * number of them, keyed by item id. Items with no valid class or no dimensions are counted
 * nowhere.
 */
#include "BinnedItems.h"

#include "basic/ClassHistogramIterator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// The dimension id, counts, largest count and names of one yielded histogram, copied out of the
// record.
struct Histogram {
    int dimensionId;
    std::vector<int> counts;
    int largest;
    ItemLabelMap names;
};

std::vector<Histogram> histogramsOf(ClassHistogramIterator& histograms) {
    std::vector<Histogram> seen;
    while (!histograms.isDone()) {
        auto* record = histograms.next();
        if (!record) {
            ADD_FAILURE() << "null before done";
            break;
        }
        // counts holds binCount values, one per bin of the class dimension.
        const int* counts = record->counts();
        seen.push_back({record->dimensionId(),
                        std::vector<int>(counts, counts + record->binCount()),
                        record->largestCount(), *record->labels()});
    }
    EXPECT_EQ(histograms.next(), nullptr);
    return seen;
}

} // namespace

TEST(ClassHistogramIterator, CountsItemsAboveTheFirstBinPerClass) {
    BinnedDimensions dims({5, 5, 3}); // the last is the class dimension
    BinnedItemIterator items(&dims.set, {{{1, 0, 2}, 10, "a"},
                                         {{0, 2, 2}, 11, "b"},
                                         {{3, 1, 0}, 12, "c"},
                                         {{1, 1, 2}, 13, "d"},
                                         {{1, 1, -1}, 14, "no class"},
                                         {{1, 1, 3}, 15, "class out of range"},
                                         {{}, 16, "record without dimensions"}});
    ClassHistogramIterator histograms(items, &dims.set, dims.set.at(2));
    EXPECT_TRUE(items.isDone());
    const auto seen = histogramsOf(histograms);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].dimensionId, 0);
    // Dimension 0: c in bin 3 goes to class 0, and a and d in bin 1 go to class 2; b sits in bin 0
    // and is left out. Items with class -1 or 3 count nowhere.
    EXPECT_THAT(seen[0].counts, ElementsAre(1, 0, 2));
    EXPECT_EQ(seen[0].largest, 2);
    EXPECT_THAT(seen[0].names, ElementsAre(Pair(10, "a"), Pair(12, "c"), Pair(13, "d")));
    EXPECT_EQ(seen[1].dimensionId, 1);
    // Dimension 1: c counts in class 0, and b and d in class 2; a is in bin 0.
    EXPECT_THAT(seen[1].counts, ElementsAre(1, 0, 2));
    EXPECT_THAT(seen[1].names, ElementsAre(Pair(11, "b"), Pair(12, "c"), Pair(13, "d")));
}

TEST(ClassHistogramIterator, KeepsTheFirstSixteenNamesButCountsEveryItem) {
    BinnedDimensions dims({2, 1});
    std::vector<BinnedItem> list;
    for (int id = 0; id < 17; ++id)
        list.push_back({{1, 0}, id, "item" + std::to_string(id)});
    BinnedItemIterator items(&dims.set, list);
    ClassHistogramIterator histograms(items, &dims.set, dims.set.at(1));
    const auto seen = histogramsOf(histograms);
    ASSERT_EQ(seen.size(), 1u);
    // All 17 items are counted but only 16 names are kept; id 16, the last read, has no name.
    EXPECT_THAT(seen[0].counts, ElementsAre(17));
    EXPECT_EQ(seen[0].names.size(), 16u);
    EXPECT_EQ(seen[0].names.count(16), 0u);
}

TEST(ClassHistogramIterator, YieldsNothingWithoutADimensionBeforeTheClass) {
    BinnedDimensions dims({4});
    BinnedItemIterator items(&dims.set, {{{1}}});
    // A set holding only the class dimension, an empty set and a null class dimension each yield
    // nothing.
    ClassHistogramIterator onlyClass(items, &dims.set, dims.set.at(0));
    EXPECT_TRUE(onlyClass.isDone());
    EXPECT_EQ(onlyClass.next(), nullptr);

    DimensionSet none;
    ClassHistogramIterator empty(items, &none, dims.set.at(0));
    EXPECT_TRUE(empty.isDone());

    BinnedDimensions two({4, 4});
    ClassHistogramIterator noClass(items, &two.set, nullptr);
    EXPECT_TRUE(noClass.isDone());
}
