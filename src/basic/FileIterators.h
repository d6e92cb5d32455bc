#pragma once

#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"
#include "basic/ItemRecord.h"
#include "basic/ItemTable.h"

#include <memory>
#include <string>
#include <vector>

class QuerySettings;

// One ItemRecord per row of an item table, in row order: normalized values (value mode 0)
// or bin indices (1), the row index as item id and the row's name when there are names.
class FileItemIterator : public ItemIterator {
public:
    FileItemIterator(const ItemTable* table, DimensionSet* dims, bool threeEntries, int valueMode,
                     const std::vector<std::string>* names);

    void* next() override;
    bool isDone() override { return row_ >= rows_; }

private:
    const ItemTable* table_;
    int rows_;
    int row_ = 0;
    int valueMode_;
    const std::vector<std::string>* names_;
    ItemRecord record_;
};

// One ItemBlock per dimension of dims: every row's normalized value, with the positions, mask
// flags and item ids (the row indices) that the settings ask for, filled once. Settings that
// name a dimension the dataset lacks give no positions or no mask flags.
//
// Columns are normalized kGroup at a time, in one pass over the rows each: the row-major
// table is read a few times instead of once per column.
class FileColumnIterator : public ItemIterator {
public:
    FileColumnIterator(const ItemTable* table, const DimensionSet* dataset, DimensionSet* dims,
                       const QuerySettings* settings);

    void* next() override;
    bool isDone() override { return position_ >= dimensionCount_; }

    int maskMode() const { return maskMode_; }

private:
    // Fills the group of columns that begins at the current position.
    void normalizeColumns();

    const ItemTable* table_;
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
