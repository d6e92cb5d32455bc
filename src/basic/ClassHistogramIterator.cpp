/*
 * Counts, for each dimension but the last, how many items of each class (the bin index just after
 * those dimensions) have a positive bin index there, in one flat array. It also keeps up to
 * kMaxNames item names per dimension. next() then yields one histogram record per counted
 * dimension, reusing a single record.
 */
#include "basic/ClassHistogramIterator.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/ItemRecord.h"

#include <algorithm>

ClassHistogramIterator::ClassHistogramIterator(RecordIterator<ItemRecord>& items,
                                               DimensionSet* dimensions,
                                               const Dimension* classDimension)
    : dimensions_(dimensions), classBinCount_(classDimension ? classDimension->binCount() : 0),
      dimensionCount_(classDimension && dimensions ? std::max(dimensions->count() - 1, 0) : 0),
      record_(dimensions) {
    counts_.assign(static_cast<size_t>(dimensionCount_) * classBinCount_, 0);
    names_.resize(dimensionCount_);
    record_.setBinCount(classBinCount_);
    if (dimensionCount_ > 0)
        countItems(items);
}

void ClassHistogramIterator::countItems(RecordIterator<ItemRecord>& items) {
    while (!items.isDone()) {
        const ItemRecord* item = items.next();
        if (!item)
            break;
        // An item needs a bin index at the class position, which sits right after the counted
        // dimensions.
        if (item->dimensionCount() <= dimensionCount_)
            continue;
        const int itemClass = item->binIndex(dimensionCount_);
        if (itemClass < 0 || itemClass >= classBinCount_)
            continue;
        for (int d = 0; d < dimensionCount_; ++d) {
            if (item->binIndex(d) <= 0)
                continue;
            ++countsOf(d)[itemClass];
            ItemLabelMap& names = names_[d];
            if (names.size() < kMaxNames)
                names[item->itemId()] = item->name();
        }
    }
}

HistogramRecord* ClassHistogramIterator::next() {
    if (isDone())
        return nullptr;
    const int* counts = countsOf(position_);
    record_.setCounts(counts);
    record_.setDimensionId(dimensions_->at(position_)->id());
    record_.setLargestCount(*std::max_element(counts, counts + classBinCount_));
    record_.setLabels(&names_[position_]);
    ++position_;
    return &record_;
}
