/*
 * Does all the work in the constructor: strides per dimension, one count per mixed-radix cell, and
 * the non-empty cells sorted and placed on a grid; next() then only reads those results. The
 * counts, order and centres live in a shared Cells block, so a restarted() copy reuses them and
 * keeps only its own position and record.
 */
#include "basic/BinIterator.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/GridLayout.h"
#include "basic/ItemRecord.h"

#include <cstdint>
#include <cstdlib>
#include <numeric>

int BinIterator::binTotalOf(const DimensionSet& dimensions) {
    std::int64_t total = 1;
    for (int i = 0; i < dimensions.count(); ++i) {
        const int bins = dimensions.at(i)->binCount();
        // total <= kMaxBins here, so the 64-bit product cannot overflow.
        total *= bins;
        // Checked after each product: bins 400 and 300 give 120000 > kMaxBins, so 0, and a
        // dimension with no bin gives 0 as well.
        if (bins < 1 || total > kMaxBins)
            return 0;
    }
    return static_cast<int>(total);
}

BinIterator::BinIterator(RecordIterator<ItemRecord>& items, DimensionSet* dimensions)
    : record_(dimensions), dimensionCount_(dimensions ? dimensions->count() : 0) {
    // With no dimension nothing is counted, next() yields nothing and tooManyBins() stays false.
    if (dimensionCount_ == 0)
        return;
    binTotal_ = binTotalOf(*dimensions);
    if (binTotal_ == 0) {
        tooManyBins_ = true;
        return;
    }
    for (int i = 0; i < dimensionCount_; ++i)
        binCounts_.push_back(dimensions->at(i)->binCount());
    makeStrides();
    countItems(items);
    sortNonEmptyBins();
    placeBins();
}

BinIterator::BinIterator(const BinIterator& counted)
    : RecordIterator(), binTotal_(counted.binTotal_), itemsCounted_(counted.itemsCounted_),
      binCounts_(counted.binCounts_), strides_(counted.strides_),
      record_(counted.record_.dimensions), dimensionCount_(counted.dimensionCount_),
      nonEmptyCount_(counted.nonEmptyCount_), tooManyBins_(counted.tooManyBins_),
      cells_(counted.cells_) {
    // What every bin's record shares.
    record_.totalItems = counted.record_.totalItems;
    record_.nonEmptyBinCount = counted.record_.nonEmptyBinCount;
    record_.halfWidth = counted.record_.halfWidth;
    record_.halfHeight = counted.record_.halfHeight;
}

std::unique_ptr<BinIterator> BinIterator::restarted() const {
    return std::unique_ptr<BinIterator>(new BinIterator(*this)); // at the first bin
}

void BinIterator::makeStrides() {
    strides_.assign(dimensionCount_, 1);
    // The last dimension's stride is 1: bins {3,4,5} give strides {20,5,1}, so cell (1,2,3) has
    // index 33.
    for (int i = dimensionCount_ - 2; i >= 0; --i)
        strides_[i] = binCounts_[i + 1] * strides_[i + 1];
}

int BinIterator::binOf(const ItemRecord& item) const {
    // Items shorter than the set, or with a bin index outside 0..binCount-1, get -1 and are not
    // counted.
    if (item.dimensionCount() < dimensionCount_)
        return -1;
    int bin = 0;
    for (int i = 0; i < dimensionCount_; ++i) {
        const int coordinate = item.binIndex(i);
        if (coordinate < 0 || coordinate >= binCounts_[i])
            return -1;
        bin += coordinate * strides_[i];
    }
    return bin;
}

void BinIterator::countItems(RecordIterator<ItemRecord>& items) {
    std::vector<int>& itemCounts = cells_->itemCounts;
    itemCounts.assign(binTotal_, 0);
    while (!items.isDone()) {
        const ItemRecord* item = items.next();
        if (!item)
            break;
        const int bin = binOf(*item);
        if (bin < 0)
            continue;
        ++itemCounts[bin];
        ++itemsCounted_;
    }
    record_.totalItems = itemsCounted_;
}

void BinIterator::fillCoordinates(int bin, std::vector<int>& coordinates) const {
    for (int j = 0; j < dimensionCount_; ++j) {
        // This inverts binOf: with strides {20,5,1}, 33 gives 1, the remainder 13 gives 2, and the
        // remainder 3 gives 3.
        coordinates[j] = bin / strides_[j];
        bin %= strides_[j];
    }
}

void BinIterator::sortNonEmptyBins() {
    std::vector<int> coordinates(dimensionCount_);
    std::vector<IdKey>& entries = cells_->entries;
    for (int bin = 0; bin < binTotal_; ++bin) {
        const int count = cells_->itemCounts[bin];
        if (count == 0)
            continue;
        fillCoordinates(bin, coordinates);
        const double sum = std::accumulate(coordinates.begin(), coordinates.end(), 0);
        // The key is the coordinate sum less the cell's share of all counted items, a share in
        // (0,1], so the sum still decides the order. Within one sum, the fuller cell gets the
        // smaller key and is yielded later: sum 3 with 1 of 4 items gives 2.75, and with 3 of 4
        // gives 2.25.
        entries.push_back({bin, sum - static_cast<double>(count) / itemsCounted_});
    }
    nonEmptyCount_ = static_cast<int>(entries.size());
    record_.nonEmptyBinCount = nonEmptyCount_;
    if (nonEmptyCount_ > 0)
        std::qsort(entries.data(), entries.size(), sizeof(IdKey), compare_double_descending);
}

void BinIterator::placeBins() {
    if (nonEmptyCount_ == 0)
        return;
    cells_->xs.resize(nonEmptyCount_);
    cells_->ys.resize(nonEmptyCount_);
    double cellWidth = 0.0, cellHeight = 0.0;
    grid_layout(nonEmptyCount_, cells_->xs.data(), cells_->ys.data(), cellWidth, cellHeight);
    record_.halfWidth = cellWidth / 2 - 0.001;
    record_.halfHeight = cellHeight / 2 - 0.001;
}

BinRecord* BinIterator::next() {
    if (isDone())
        return nullptr;
    // position_ indexes the sorted entries and the centres alike, so the k-th bin gets the k-th
    // grid cell; the single record is refilled on each call.
    const IdKey& entry = cells_->entries[position_];
    record_.itemsInBin = cells_->itemCounts[entry.id];
    fillCoordinates(entry.id, record_.coordinates);
    record_.binIndex = entry.id;
    record_.x = cells_->xs[position_];
    record_.y = cells_->ys[position_];
    ++position_;
    return &record_;
}
