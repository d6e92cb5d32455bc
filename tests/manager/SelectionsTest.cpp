#include "ManagerFixtures.h"

#include "basic/DataSourceBase.h"
#include "basic/ItemRecord.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Six items of one dimension whose range is [0, 1], so each value is its normalized value.
const char* kSixValues = "1 6\nx\n0 1 5\n0.1\n0.2\n0.3\n0.4\n0.5\n0.2\n";

class SelectionsTest : public ::testing::Test, protected ManagerFixture {
protected:
    void openSixValues() { ASSERT_TRUE(manager.openDataset(file("six.okc", kSixValues))); }
    RankMap& items() { return *manager.itemSelection(); }
    void sample(const std::string& name) {
        int index = 0;
        manager.setSampleImageByName(name, index);
    }
};

TEST_F(SelectionsTest, ValueRangeSelectsTheItemsWithinItsEndsInItemOrder) {
    openSixValues();
    manager.querySettings()->setSamplingEnabled(true);
    sample("4.jpg");
    manager.itemPositions()[0] = Point2d(0.5, 0.5);

    ASSERT_TRUE(manager.selectItemsByValueRange(0, 0.2f, 0.4f));
    EXPECT_EQ(items(), (RankMap{{1, 0}, {2, 1}, {3, 2}, {5, 3}})); // both ends included
    EXPECT_EQ(manager.sampleImage(), -1);
    EXPECT_TRUE(manager.itemPositions().empty());
    EXPECT_EQ(observer.layoutResets, 1);
    EXPECT_TRUE(manager.querySettings()->samplingOn()); // switched off only for the fetch

    ASSERT_TRUE(manager.selectItemsByValueRange(0, 0.6f, 2.0f));
    EXPECT_TRUE(items().empty());
}

TEST_F(SelectionsTest, FilterKeepsTheSampleItemFirstWhateverItsValue) {
    openSixValues();
    ASSERT_TRUE(manager.selectItemsByValueRange(0, 0.0f, 1.0f));
    sample("4.jpg"); // value 0.5, outside the range below
    manager.itemPositions()[4] = Point2d(0.5, 0.5);

    ASSERT_TRUE(manager.filterItemsByValueRange(0, -1.0f, 0.35f));
    EXPECT_EQ(items(), (RankMap{{0, 1}, {1, 2}, {2, 3}, {4, 0}, {5, 4}}));
    EXPECT_TRUE(manager.itemPositions().empty());
    EXPECT_EQ(observer.layoutResets, 2);

    // Without a sample the rest is ranked from 0; a filter never adds items.
    sample("");
    ASSERT_TRUE(manager.filterItemsByValueRange(0, 0.15f, 2.0f));
    EXPECT_EQ(items(), (RankMap{{1, 0}, {2, 1}, {4, 2}, {5, 3}})); // item 3 stays out
}

TEST_F(SelectionsTest, ValueRangesMatchTheItemRowsOfASampleDataset) {
    ASSERT_TRUE(manager.openDataset(SampleDataset("cars.okc")));
    for (int dimension : {0, 4}) {
        std::vector<int> upperHalf;
        auto rows = manager.createItemIterator(manager.dimensions(), false,
                                               DataSourceBase::NormalizedValues, true, false);
        while (auto* row = static_cast<ItemRecord*>(rows->next())) {
            if (static_cast<float>(row->value(0, 0, dimension)) >= 0.5f)
                upperHalf.push_back(row->itemId());
        }
        ASSERT_TRUE(manager.selectItemsByValueRange(dimension, 0.5f, 2.0f));
        ASSERT_EQ(items().size(), upperHalf.size()) << dimension;
        ASSERT_FALSE(upperHalf.empty());
        EXPECT_EQ(items().begin()->first, upperHalf.front()) << dimension;
        EXPECT_EQ(items().rbegin()->second, static_cast<int>(upperHalf.size()) - 1);

        ASSERT_TRUE(manager.filterItemsByValueRange(dimension, -1.0f, 0.5f));
        for (const auto& [item, rank] : items())
            EXPECT_NE(std::find(upperHalf.begin(), upperHalf.end(), item), upperHalf.end());
    }
}

TEST_F(SelectionsTest, ValueRangesNeedItemsAndTheDimension) {
    openSixValues();
    items()[3] = 0;
    EXPECT_FALSE(manager.selectItemsByValueRange(1, 0.0f, 1.0f)); // one dimension only
    EXPECT_FALSE(manager.filterItemsByValueRange(-1, 0.0f, 1.0f));

    file("tree.okc", kTwinOfClusters);
    ASSERT_TRUE(manager.openDataset(file("tree.cg", kClusters))); // no item source
    items()[1] = 0;
    EXPECT_FALSE(manager.selectItemsByValueRange(0, 0.0f, 1.0f));
    EXPECT_FALSE(manager.filterItemsByValueRange(0, 0.5f, 1.0f));
    EXPECT_EQ(items(), (RankMap{{1, 0}}));
    EXPECT_EQ(observer.layoutResets, 0);
}

TEST_F(SelectionsTest, ItemNamesGiveTheNumberBeforeTheirFirstDot) {
    struct Case {
        const char* name;
        int parsed;
        int index; // what the setters keep
    } cases[] = {
        {"12.jpg", 12, 12}, {"7", 7, 7}, {"3.5.png", 3, 3}, {"", -1, -1}, {"-4.jpg", -4, -1}};
    openSixValues();
    for (const Case& c : cases) {
        EXPECT_EQ(DataManager::parseItemIndex(c.name), c.parsed) << c.name;
        int index = 99, sampleIndex = 99;
        EXPECT_EQ(manager.setItemIndexByName(c.name, index), c.index >= 0) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(manager.itemIndex(), c.index) << c.name;
        EXPECT_EQ(manager.setSampleImageByName(c.name, sampleIndex), c.index >= 0) << c.name;
        EXPECT_EQ(sampleIndex, c.index) << c.name;
        EXPECT_EQ(manager.sampleImage(), c.index) << c.name;
    }
}

TEST_F(SelectionsTest, SortDimensionGoesToTheSettings) {
    openSixValues();
    manager.setSortDimension(0);
    EXPECT_EQ(manager.querySettings()->sortDimension(), 0);
    manager.reset();
    EXPECT_EQ(manager.querySettings()->sortDimension(), -1);
}

} // namespace
