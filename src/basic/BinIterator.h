#pragma once

#include "basic/BinRecord.h"
#include "basic/IdKeyOrder.h"
#include "basic/ItemIterator.h"

#include <memory>
#include <vector>

class DimensionSet;
class ItemRecord;

// Dimensional stacking: counts the items in every cell of the grid that the bins of all the
// set's dimensions form, and yields one BinRecord per non-empty cell. The cells come ordered by
// descending coordinate sum (fewer items first among equal sums), the k-th placed in cell k of
// a grid layout of the unit square.
//
// A cell's index is mixed-radix over the dimensions in the set's order, the first dimension
// the most significant digit.
//
// More than kMaxBins cells yield nothing. The iterator is built inside a repaint, so it tells
// no one: tooManyBins() records the refusal and BinLimitNotice shows it to the user.
//
// Counting reads every item; restarted() yields the same bins again without reading them.
class BinIterator : public RecordIterator<BinRecord> {
public:
    static constexpr int kMaxBins = 100000;

    // Reads `items`, records with a bin index per dimension of the set, to its end and keeps
    // no reference to it. Items with a bin index outside its dimension's bins are not counted.
    BinIterator(RecordIterator<ItemRecord>& items, DimensionSet* dimensions);

    // A new iterator at the first bin that shares this one's counts.
    std::unique_ptr<BinIterator> restarted() const;

    BinRecord* next() override;
    bool isDone() override { return position_ >= nonEmptyCount_; }

    bool tooManyBins() const { return tooManyBins_; }
    int itemsCounted() const { return itemsCounted_; }

    // The number of cells of the set's grid (1 for no dimension); 0 when it exceeds kMaxBins
    // or a dimension has no bin.
    static int binTotalOf(const DimensionSet& dimensions);

private:
    // What counting found, fixed once the iterator is built.
    struct Cells {
        std::vector<int> itemCounts; // per cell
        std::vector<double> xs, ys;  // cell centres, in yield order
        std::vector<IdKey> entries;  // non-empty cells in yield order; id is the cell index
    };

    BinIterator(const BinIterator& counted);

    void makeStrides();
    void countItems(RecordIterator<ItemRecord>& items);
    // The cell of an item, or -1 when its bin indices lie outside the grid.
    int binOf(const ItemRecord& item) const;
    void fillCoordinates(int bin, std::vector<int>& coordinates) const;
    void sortNonEmptyBins();
    void placeBins();

    int binTotal_ = 0;
    int itemsCounted_ = 0;
    std::vector<int> binCounts_; // per dimension
    std::vector<int> strides_;   // per dimension
    BinRecord record_;
    int position_ = 0;
    int dimensionCount_;
    int nonEmptyCount_ = 0;
    bool tooManyBins_ = false;
    std::shared_ptr<Cells> cells_ = std::make_shared<Cells>();
};
