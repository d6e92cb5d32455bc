#pragma once

#include "basic/DimensionSet.h"
#include "basic/ItemIterator.h"
#include "basic/ItemRecord.h"
#include "basic/NumericDimension.h"

#include <memory>
#include <string>
#include <vector>

// Numeric dimensions with the given bin counts and ids 0, 1, ..., owned, in one set.
struct BinnedDimensions {
    explicit BinnedDimensions(const std::vector<int>& binCounts) {
        for (int bins : binCounts) {
            owned.push_back(std::make_unique<NumericDimension>());
            owned.back()->setId(static_cast<int>(owned.size()) - 1);
            owned.back()->setBinCount(bins);
            set.add(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<NumericDimension>> owned;
    DimensionSet set;
};

// An item as an item iterator in bin-index mode yields it. No bins stands for a record that
// carries no dimension at all.
struct BinnedItem {
    BinnedItem(std::vector<int> bins, int id = 0, std::string name = {})
        : bins(std::move(bins)), id(id), name(std::move(name)) {}
    std::vector<int> bins;
    int id;
    std::string name;
};

// Yields one ItemRecord per item, in order.
class BinnedItemIterator : public RecordIterator<ItemRecord> {
public:
    BinnedItemIterator(DimensionSet* set, const std::vector<BinnedItem>& items) {
        for (const BinnedItem& item : items) {
            auto record =
                std::make_unique<ItemRecord>(item.bins.empty() ? nullptr : set, false, false);
            for (int i = 0; i < static_cast<int>(item.bins.size()); ++i)
                record->setBinIndex(i, item.bins[i]);
            record->setItemId(item.id);
            record->setName(item.name);
            records_.push_back(std::move(record));
        }
    }

    ItemRecord* next() override { return isDone() ? nullptr : records_[next_++].get(); }
    bool isDone() override { return next_ >= records_.size(); }

private:
    std::vector<std::unique_ptr<ItemRecord>> records_;
    size_t next_ = 0;
};
