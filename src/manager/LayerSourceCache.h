#pragma once

#include "basic/ItemIterator.h"
#include "manager/ColumnCache.h"

#include <memory>
#include <vector>

class BinIterator;
struct BinRecord;
class Dimension;
class DimensionSet;
class QuerySettings;

// What a count over the items depends on: the dataset's revision, the dimension list, each
// dimension's bins and range, and the settings' revision. Equal keys count the same items into
// the same cells; the revision tells apart the lists and dimensions of another dataset that
// happen to lie where those of the last one lay.
class CountKey {
public:
    CountKey() = default;
    CountKey(const DimensionSet& dimensions, unsigned datasetRevision,
             const QuerySettings& settings);

    bool operator==(const CountKey& other) const;

private:
    struct Entry {
        const Dimension* dimension;
        int binCount;
        double min, max;
        bool operator==(const Entry& other) const;
    };

    const DimensionSet* list_ = nullptr;
    unsigned datasetRevision_ = 0;
    unsigned settingsRevision_ = 0;
    std::vector<Entry> entries_;
};

// What the layer sources keep for the repaints that would read the same items again: the bins
// of the last count and the columns read for the glyphs. The data manager drops them with its
// dataset.
class LayerSourceCache {
public:
    LayerSourceCache();
    ~LayerSourceCache();

    // The kept bins again, from their first, when they were counted under `key`; else null.
    std::unique_ptr<RecordIterator<BinRecord>> bins(const CountKey& key) const;
    // Keeps the bins as counted under `key` and returns them from their first. A count that
    // found no item is not kept: a source that failed is asked again on the next repaint.
    std::unique_ptr<RecordIterator<BinRecord>> keepBins(const CountKey& key,
                                                        std::unique_ptr<BinIterator> counted);

    ColumnCache& columns() { return columns_; }

    void clear();

private:
    ColumnCache columns_;
    CountKey binKey_;
    std::unique_ptr<BinIterator> bins_;
};
