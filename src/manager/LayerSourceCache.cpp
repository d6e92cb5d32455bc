/*
 * `CountKey` records what a bin count depends on: the list's address, both revisions, and each
 * dimension's bin count and range, all compared by `==`. `LayerSourceCache` holds one counted bin
 * iterator under such a key and hands out restarted copies while a request's key matches.
 */
#include "manager/LayerSourceCache.h"

#include "basic/BinIterator.h"
#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/QuerySettings.h"

CountKey::CountKey(const DimensionSet& dimensions, unsigned datasetRevision,
                   const QuerySettings& settings)
    : list_(&dimensions), datasetRevision_(datasetRevision),
      settingsRevision_(settings.revision()) {
    entries_.reserve(dimensions.count());
    for (int i = 0; i < dimensions.count(); ++i) {
        const Dimension* d = dimensions.at(i);
        // Bin count and range are copied, so a dimension rebinned in place gives a different key
        // although its pointer is unchanged.
        entries_.push_back({d, d->binCount(), d->min(), d->max()});
    }
}

bool CountKey::operator==(const CountKey& other) const {
    return list_ == other.list_ && datasetRevision_ == other.datasetRevision_ &&
           settingsRevision_ == other.settingsRevision_ && entries_ == other.entries_;
}

bool CountKey::Entry::operator==(const Entry& other) const {
    return dimension == other.dimension && binCount == other.binCount && min == other.min &&
           max == other.max;
}

LayerSourceCache::LayerSourceCache() = default;
LayerSourceCache::~LayerSourceCache() = default;

std::unique_ptr<RecordIterator<BinRecord>> LayerSourceCache::bins(const CountKey& key) const {
    if (!bins_ || !(key == binKey_))
        return nullptr;
    return bins_->restarted();
}

std::unique_ptr<RecordIterator<BinRecord>>
LayerSourceCache::keepBins(const CountKey& key, std::unique_ptr<BinIterator> counted) {
    // The empty count is returned as it stands and the cache is emptied, so an older bin set
    // cannot answer later.
    if (counted->itemsCounted() == 0) {
        clear();
        return counted;
    }
    binKey_ = key;
    bins_ = std::move(counted);
    return bins_->restarted();
}

void LayerSourceCache::clear() {
    columns_.clear();
    bins_.reset();
    // A default key has no list, so it equals no key built from a dimension list.
    binKey_ = CountKey();
}
