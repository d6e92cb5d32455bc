/*
 * Serves the rows of an in-memory ItemTable either as one ItemRecord per row or as one ItemBlock
 * per dimension. SortedRows computes the row order. FileItemIterator takes that order optionally
 * and walks it row by row. FileColumnIterator always takes it and fills the item ids, positions
 * and mask flags for every block position once, in its constructor. Each next() fills and returns
 * the same reused record or block, so a returned pointer shows its data only until the following
 * call.
 */
#include "basic/FileIterators.h"

#include "basic/DataSourceBase.h"
#include "basic/DimensionSet.h"
#include "basic/QuerySettings.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

std::vector<int> SortedRows(const ItemTable& table, const DimensionSet* dataset,
                            const QuerySettings* settings) {
    std::vector<int> rows(static_cast<std::size_t>(table.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    Dimension* sort = settings && dataset && settings->sortDimension() >= 0
                          ? dataset->findById(settings->sortDimension())
                          : nullptr;
    if (!sort)
        return rows;
    // Keys are computed once per row and indexed by row, so the comparator never normalizes. For
    // example, keys 0.7, 0.2, 0.7 sorted ascending give rows 1, 0, 2.
    std::vector<double> keys(rows.size());
    for (int row : rows)
        keys[static_cast<std::size_t>(row)] = sort->normalizeRowValue(table.row(row));
    const bool ascending = settings->ascending();
    std::stable_sort(rows.begin(), rows.end(), [&keys, ascending](int a, int b) {
        const double ka = keys[static_cast<std::size_t>(a)], kb = keys[static_cast<std::size_t>(b)];
        return ascending ? ka < kb : kb < ka;
    });
    return rows;
}

FileItemIterator::FileItemIterator(const ItemTable* table, DimensionSet* dims, bool threeEntries,
                                   int valueMode, const std::vector<std::string>* names,
                                   std::vector<int> order)
    : table_(table), rows_(table->rowCount()), order_(std::move(order)), valueMode_(valueMode),
      names_(names), record_(dims, false, threeEntries) {}

ItemRecord* FileItemIterator::next() {
    if (position_ >= rows_)
        return nullptr;
    // An empty order means row order, so the position is the row index.
    const int index = order_.empty() ? position_ : order_[static_cast<std::size_t>(position_)];
    const ItemCell* row = table_->row(index);
    if (valueMode_ == DataSourceBase::NormalizedValues)
        record_.fillFromRow(row);
    else if (valueMode_ == DataSourceBase::BinIndices)
        record_.fillBinsFromRow(row);
    record_.setItemId(index);
    // The name is set only when the names vector reaches this row.
    if (names_ && index < static_cast<int>(names_->size()))
        record_.setName((*names_)[index]);
    ++position_;
    return &record_;
}

FileColumnIterator::FileColumnIterator(const ItemTable* table, const DimensionSet* dataset,
                                       DimensionSet* dims, const QuerySettings* settings)
    : table_(table), order_(SortedRows(*table, dataset, settings)), dims_(dims),
      rows_(table->rowCount()), dimensionCount_(dims->count()) {
    // Item ids are the row indices at each sorted position, so the value at block position i
    // belongs to row order_[i].
    block_.resize(rows_);
    for (int i = 0; i < rows_; ++i)
        block_.setItemId(i, order_[static_cast<std::size_t>(i)]);
    if (!settings)
        return;
    layoutMode_ = settings->layoutMode();
    maskMode_ = settings->maskMode();
    maskFlags_ = settings->usesMaskFlags();
    auto find = [&](int id) { return dataset ? dataset->findById(id) : nullptr; };

    if (layoutMode_ == QuerySettings::PositionLayout) {
        if (Dimension* position = find(settings->positionDimension())) {
            block_.setPositionMode(ItemBlock::OnePosition);
            for (int i = 0; i < rows_; ++i)
                block_.setPosition(i, position->normalizeRowValue(row(i)));
        }
    } else if (layoutMode_ == QuerySettings::XYLayout) {
        Dimension* x = find(settings->xDimension());
        Dimension* y = find(settings->yDimension());
        if (x && y) {
            block_.setPositionMode(ItemBlock::XYPositions);
            for (int i = 0; i < rows_; ++i) {
                block_.setX(i, x->normalizeRowValue(row(i)));
                block_.setY(i, y->normalizeRowValue(row(i)));
            }
        }
    }
    if (maskFlags_) {
        if (Dimension* mask = find(settings->maskDimension())) {
            block_.setHighlighted(true);
            // 1 marks the items whose value differs from the mask value.
            const double reference = mask->normalizeText(settings->maskValue());
            for (int i = 0; i < rows_; ++i) {
                const double v = mask->normalizeRowValue(row(i));
                block_.setHighlight(i, std::fabs(v - reference) >= 0.00001 ? 1.0 : 0.0);
            }
        }
    }
}

void FileColumnIterator::normalizeColumns() {
    groupStart_ = position_;
    // The last group may be short: with 23 dimensions the groups start at 0, 10 and 20, and the
    // last holds 3 columns.
    const int group = std::min(kGroup, dimensionCount_ - groupStart_);
    Dimension* dimensions[kGroup];
    for (int d = 0; d < group; ++d)
        dimensions[d] = dims_->at(groupStart_ + d);
    if (!columns_) // every element is written below before it is read
        columns_.reset(new float[static_cast<size_t>(std::min(kGroup, dimensionCount_)) * rows_]);
    for (int i = 0; i < rows_; ++i) {
        const ItemCell* cells = row(i);
        for (int d = 0; d < group; ++d)
            columns_[static_cast<size_t>(d) * rows_ + i] =
                static_cast<float>(dimensions[d]->normalizeRowValue(cells));
    }
}

ItemBlock* FileColumnIterator::next() {
    if (position_ >= dimensionCount_)
        return nullptr;
    // A group is normalized when none exists yet or when the position has passed the current
    // group's kGroup columns.
    if (!columns_ || position_ >= groupStart_ + kGroup)
        normalizeColumns();
    // The block points into the group buffer, which the next group overwrites, so its values last
    // only until then.
    const float* column = columns_.get() + static_cast<size_t>(position_ - groupStart_) * rows_;
    block_.setDimensionId(dims_->at(position_++)->id());
    block_.setValues(column);
    return &block_;
}
