/*
 * Checks a cache of columns that reads only the dimensions it does not hold yet, and reads them
 * again when what they were made from changes. Each call hands the cache a read function built by
 * Read; the cache calls it with the missing dimensions, and Read records the ids it was asked for
 * before returning a FakeColumns over them. Walk copies every block as it comes, because
 * FakeColumns refills one block on each next(). The fixture owns three numeric dimensions with ids
 * 0 to 2 and deletes them, and any added later, when it is destroyed.
 */
#include "manager/ColumnCache.h"

#include "basic/DimensionSet.h"
#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"
#include "basic/NominalDimension.h"
#include "basic/NumericDimension.h"
#include "basic/QuerySettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A source of columns: per dimension asked for, `rows` values (the id plus a tenth of the
// row) with the rows' ids and one position each; it counts the dimensions it is asked for.
class FakeColumns : public RecordIterator<ItemBlock> {
public:
    // The set is held by reference, so it must outlive the iterator.
    FakeColumns(const DimensionSet& dimensions, int rows) : dimensions_(dimensions), rows_(rows) {}

    bool isDone() override { return next_ >= dimensions_.count(); }
    ItemBlock* next() override {
        if (isDone())
            return nullptr;
        // Dimension 1, row 2 gives the value 1 + 2 / 10.0 = 1.2, the item id 102 and the position
        // 0.02, which the first test expects.
        const int id = dimensions_.at(next_++)->id();
        block_.resize(rows_);
        block_.setDimensionId(id);
        block_.setPositionMode(ItemBlock::OnePosition);
        for (int r = 0; r < rows_; ++r) {
            block_.setValue(r, id + r / 10.0);
            block_.setItemId(r, 100 + r);
            block_.setPosition(r, r / 100.0);
        }
        // Every call returns the same block with its contents overwritten, so a caller must copy a
        // block before asking for the next one.
        return &block_;
    }

private:
    const DimensionSet& dimensions_;
    int rows_;
    int next_ = 0;
    ItemBlock block_;
};

struct Read {
    int rows = 3;
    std::vector<std::vector<int>> asked; // the ids of each read
    ColumnCache::Read function() {
        // The lambda captures this, so the Read must outlive every function it hands out. The ids
        // are recorded in the order of the missing set, one entry per call.
        return [this](DimensionSet* missing) -> std::unique_ptr<RecordIterator<ItemBlock>> {
            std::vector<int> ids;
            for (int i = 0; i < missing->count(); ++i)
                ids.push_back(missing->at(i)->id());
            asked.push_back(ids);
            // Lets a test change a dimension in the middle of a read.
            if (onRead)
                onRead();
            return std::make_unique<FakeColumns>(*missing, rows);
        };
    }
    std::function<void()> onRead;
};

struct Block {
    int id;
    std::vector<float> values;
    std::vector<int> itemIds;
    std::vector<float> positions;
};

std::vector<Block> Walk(RecordIterator<ItemBlock>& blocks) {
    std::vector<Block> walked;
    while (const ItemBlock* block = blocks.next()) {
        const int n = block->count();
        // A null array, such as a block of no rows may give, becomes an empty vector rather than a
        // copy from a null pointer.
        auto copy = [n](const auto* data) {
            using T = std::remove_const_t<std::remove_pointer_t<decltype(data)>>;
            return data ? std::vector<T>(data, data + n) : std::vector<T>();
        };
        walked.push_back({block->dimensionId(), copy(block->values()), copy(block->itemIds()),
                          copy(block->positions())});
    }
    return walked;
}

class ColumnCacheTest : public ::testing::Test {
protected:
    ColumnCacheTest() {
        for (int id = 0; id < 3; ++id) {
            auto* dimension = new NumericDimension;
            dimension->setId(id);
            dimensions.add(dimension);
        }
    }
    ~ColumnCacheTest() override { dimensions.deleteDimensions(); }

    // The wanted set keeps the listed order and any id listed twice, pointing at the fixture's own
    // dimensions.
    std::vector<Block> columns(std::initializer_list<int> ids, unsigned datasetRevision = 1) {
        DimensionSet wanted;
        for (int id : ids)
            wanted.add(dimensions.findById(id));
        return Walk(*cache.columns(wanted, datasetRevision, settings, read.function()));
    }

    DimensionSet dimensions;
    QuerySettings settings;
    ColumnCache cache;
    Read read;
};

} // namespace

TEST_F(ColumnCacheTest, EachColumnIsReadOnceWhileTheDatasetAndTheSettingsStay) {
    const std::vector<Block> first = columns({0, 1});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].id, 1);
    EXPECT_EQ(first[1].values, (std::vector<float>{1.0f, 1.1f, 1.2f}));
    EXPECT_EQ(first[1].itemIds, (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(first[1].positions, (std::vector<float>{0.0f, 0.01f, 0.02f}));

    // Kept columns come again in the list's order, twice when listed twice; only the column
    // not kept yet is read.
    const std::vector<Block> again = columns({2, 1, 0, 1});
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[0].values, (std::vector<float>{2.0f, 2.1f, 2.2f}));
    EXPECT_EQ(again[1].values, first[1].values);
    EXPECT_EQ(again[2].values, first[0].values);
    EXPECT_EQ(again[3].values, first[1].values);
    EXPECT_EQ(again[3].itemIds, first[1].itemIds);
    // The second call asked only for dimension 2, the one not kept after the first call.
    EXPECT_EQ(read.asked, (std::vector<std::vector<int>>{{0, 1}, {2}}));
    columns({0, 1, 2});
    EXPECT_EQ(read.asked.size(), 2u);
}

TEST_F(ColumnCacheTest, WhatTheColumnsWereMadeFromChangingReadsThemAgain) {
    columns({0, 1});
    settings.setSortDimension(1);
    columns({0, 1});
    columns({0, 1}, 2); // another dataset
    auto* widened = static_cast<NumericDimension*>(dimensions.at(1));
    // Only dimension 1's range changed, so only column 1 is read again (the last entry, {1}).
    widened->extendRange("5000");
    columns({0, 1}, 2);
    EXPECT_EQ(read.asked, (std::vector<std::vector<int>>{{0, 1}, {0, 1}, {0, 1}, {1}}));
}

TEST_F(ColumnCacheTest, AReadOfNoRowsOrWhileARangeMovedIsHandedOutButNotKept) {
    // A read of zero rows still yields one block for dimension 0, but the next call asks for it
    // again.
    read.rows = 0;
    std::vector<Block> none = columns({0});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].id, 0);
    EXPECT_TRUE(none[0].values.empty());
    read.rows = 3;
    EXPECT_EQ(columns({0})[0].values.size(), 3u);
    EXPECT_EQ(read.asked.size(), 2u) << "the failed read is tried again";

    // A nominal dimension learns a category while its column is read.
    auto* kind = new NominalDimension;
    kind->setId(3);
    dimensions.add(kind);
    // The category is learnt during the first read of dimension 3, so that column is not kept and
    // the second call reads it again.
    read.onRead = [kind] { kind->normalizeText("unknown before"); };
    EXPECT_EQ(columns({3})[0].values.size(), 3u);
    read.onRead = nullptr;
    EXPECT_EQ(columns({3})[0].values.size(), 3u);
    EXPECT_EQ(read.asked, (std::vector<std::vector<int>>{{0}, {0}, {3}, {3}}));
}
