#pragma once

#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"
#include "basic/ItemRecord.h"
#include "basic/ItemTable.h"

#include <memory>
#include <string>
#include <vector>

class QuerySettings;

// The rows of the table in the settings' sort order: by the sort dimension's normalized value,
// ascending or descending as the settings say, equal values in row order. Row order without
// settings, or when the dataset has no such dimension.
std::vector<int> SortedRows(const ItemTable& table, const DimensionSet* dataset,
                            const QuerySettings* settings);

// One ItemRecord per row of an item table, in the given order of rows (row order when empty):
// normalized values (value mode 0) or bin indices (1), the row index as item id and the
// row's name when there are names.
class FileItemIterator : public RecordIterator<ItemRecord> {
public:
    FileItemIterator(const ItemTable* table, DimensionSet* dims, bool threeEntries, int valueMode,
                     const std::vector<std::string>* names, std::vector<int> order = {});

    ItemRecord* next() override;
    bool isDone() override { return position_ >= rows_; }

private:
    const ItemTable* table_;
    int rows_;
    int position_ = 0;
    std::vector<int> order_;
    int valueMode_;
    const std::vector<std::string>* names_;
    ItemRecord record_;
};

// One ItemBlock per dimension of dims: every row's normalized value, in the settings' sort
// order (SortedRows), with the positions, mask flags and item ids (the row indices) that the
// settings ask for, filled once. Settings that
// name a dimension the dataset lacks give no positions or no mask flags.
//
// Columns are normalized kGroup at a time, in one pass over the rows each: the row-major
// table is read a few times instead of once per column.
class FileColumnIterator : public RecordIterator<ItemBlock> {
public:
    FileColumnIterator(const ItemTable* table, const DimensionSet* dataset, DimensionSet* dims,
                       const QuerySettings* settings);

    ItemBlock* next() override;
    bool isDone() override { return position_ >= dimensionCount_; }

    int maskMode() const { return maskMode_; }

private:
    // Fills the group of columns that begins at the current position.
    void normalizeColumns();

    const ItemCell* row(int position) const { return table_->row(order_[position]); }

    const ItemTable* table_;
    std::vector<int> order_; // the row at each block position
    DimensionSet* dims_;
    static constexpr int kGroup = 10;
    std::unique_ptr<float[]> columns_; // column-major: the columns of the current group
    int groupStart_ = 0;               // the position in dims of the group's first column
    int layoutMode_ = 0;
    int maskMode_ = 0;
    bool maskFlags_ = false;
    int rows_;
    ItemBlock block_;
    int dimensionCount_;
    int position_ = 0;
};
