#pragma once

#include "basic/IteratorRecord.h"
#include "basic/LayoutMaps.h"

class DimensionSet;

// One dimension's histogram per class. The counts belong to the iterator; the label map (at
// most 16 item names keyed by item id) is handed on with the record and not deleted by it.
class HistogramRecord : public IteratorRecord {
public:
    explicit HistogramRecord(DimensionSet* dimensions) : dimensions_(dimensions) {}

    DimensionSet* dimensionSet() const { return dimensions_; }
    void setDimensionSet(DimensionSet* dimensions) { dimensions_ = dimensions; }
    int binCount() const { return binCount_; }
    void setBinCount(int n) { binCount_ = n; }
    int dimensionId() const { return dimensionId_; }
    void setDimensionId(int id) { dimensionId_ = id; }
    const int* counts() const { return counts_; }
    void setCounts(const int* counts) { counts_ = counts; }
    int largestCount() const { return largestCount_; }
    void setLargestCount(int n) { largestCount_ = n; }
    ItemLabelMap* labels() const { return labels_; }
    void setLabels(ItemLabelMap* labels) { labels_ = labels; }

private:
    DimensionSet* dimensions_;
    int binCount_ = 0;
    int dimensionId_ = -1;
    const int* counts_ = nullptr;
    int largestCount_ = 0;
    ItemLabelMap* labels_ = nullptr;
};
