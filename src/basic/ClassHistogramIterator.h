#pragma once

#include "basic/HistogramRecord.h"
#include "basic/ItemIterator.h"
#include "basic/LayoutMaps.h"

#include <vector>

class Dimension;
class DimensionSet;
class ItemRecord;

// Per dimension of a set whose last dimension is the class dimension: how many items with a
// bin above 0 in that dimension fall in each class bin, and the names of the first
// kMaxNames of them. Yields one HistogramRecord per dimension before the class dimension.
//
// The counts and the name maps that the records point to belong to the iterator and live as
// long as it does; a consumer that keeps a name map copies it.
class ClassHistogramIterator : public RecordIterator<HistogramRecord> {
public:
    static constexpr int kMaxNames = 16;

    // Reads `items`, records with a bin index per dimension of the set, to its end and keeps
    // no reference to it. The class bins are those of classDimension; items whose class bin
    // lies outside them are counted nowhere. A null class dimension yields nothing.
    ClassHistogramIterator(RecordIterator<ItemRecord>& items, DimensionSet* dimensions,
                           const Dimension* classDimension);

    HistogramRecord* next() override;
    bool isDone() override { return position_ >= dimensionCount_; }

private:
    void countItems(RecordIterator<ItemRecord>& items);
    int* countsOf(int dimension) { return &counts_[dimension * classBinCount_]; }

    DimensionSet* dimensions_;
    int classBinCount_;
    int position_ = 0;
    int dimensionCount_;
    std::vector<int> counts_; // classBinCount_ entries per dimension, one dimension after another
    HistogramRecord record_;
    std::vector<ItemLabelMap> names_; // per dimension: item id to item name
};
