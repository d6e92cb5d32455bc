#pragma once

#include "basic/ItemCell.h"
#include "basic/ItemIterator.h"

#include <cassert>
#include <cstddef>
#include <vector>

// The in-memory rows of a flat-file dataset: rows x dimensions 8-byte cells, row-major.
// Allocated only when both counts are above 0.
class ItemTable {
public:
    ItemTable(int dimensions, int rows);

    void setFillPosition(int position) { fill_ = position; }
    void pushNumber(double v) { push().number = v; }
    void pushPointer(const CategoryEntry* category) { push().category = category; }
    void pushPointer(const DateText* date) { push().date = date; }

    // Row i's first cell; null outside the table.
    const ItemCell* row(int i) const {
        return i >= 0 && i < rows_ ? cells_.data() + static_cast<std::size_t>(i) * dimensions_
                                   : nullptr;
    }
    const ItemCell* cells() const { return cells_.data(); }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    int rowCount() const { return rows_; }
    int dimensionCount() const { return dimensions_; }

private:
    ItemCell& push() {
        assert(fill_ >= 0 && fill_ < cellCount());
        return cells_[fill_++];
    }

    int rows_;
    int dimensions_;
    std::vector<ItemCell> cells_;
    int fill_ = 0;
};

// Walks the cells from a start cell by a stride (at least 1), yielding each cell's address.
class ItemTableIterator : public ElementIterator<const ItemCell> {
public:
    ItemTableIterator(const ItemTable* table, int start, int stride)
        : table_(table), position_(start < 0 ? 0 : start), stride_(stride < 1 ? 1 : stride) {}

    const ItemCell* next() override;
    bool isDone() override { return position_ >= table_->cellCount(); }

private:
    const ItemTable* table_;
    int position_;
    int stride_;
};
