#include "basic/FileIterators.h"

#include "basic/DataSourceBase.h"
#include "basic/QuerySettings.h"

#include <algorithm>
#include <cmath>

FileItemIterator::FileItemIterator(const ItemTable* table, DimensionSet* dims, bool threeEntries,
                                   int valueMode, const std::vector<std::string>* names)
    : table_(table), rows_(table->rowCount()), valueMode_(valueMode), names_(names),
      record_(dims, false, threeEntries) {}

void* FileItemIterator::next() {
    if (row_ >= rows_)
        return nullptr;
    const ItemCell* row = table_->row(row_);
    if (valueMode_ == DataSourceBase::NormalizedValues)
        record_.fillFromRow(row);
    else if (valueMode_ == DataSourceBase::BinIndices)
        record_.fillBinsFromRow(row);
    record_.setItemId(row_);
    if (names_ && row_ < static_cast<int>(names_->size()))
        record_.setName((*names_)[row_]);
    ++row_;
    return &record_;
}

FileColumnIterator::FileColumnIterator(const ItemTable* table, const DimensionSet* dataset,
                                       DimensionSet* dims, const QuerySettings* settings)
    : table_(table), dims_(dims), rows_(table->rowCount()), dimensionCount_(dims->count()) {
    block_.resize(rows_);
    for (int i = 0; i < rows_; ++i)
        block_.setItemId(i, i);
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
                block_.setPosition(i, position->normalizeRowValue(table_->row(i)));
        }
    } else if (layoutMode_ == QuerySettings::XYLayout) {
        Dimension* x = find(settings->xDimension());
        Dimension* y = find(settings->yDimension());
        if (x && y) {
            block_.setPositionMode(ItemBlock::XYPositions);
            for (int i = 0; i < rows_; ++i) {
                block_.setX(i, x->normalizeRowValue(table_->row(i)));
                block_.setY(i, y->normalizeRowValue(table_->row(i)));
            }
        }
    }
    if (maskFlags_) {
        if (Dimension* mask = find(settings->maskDimension())) {
            block_.setHighlighted(true);
            // 1 marks the items whose value differs from the mask value.
            const double reference = mask->normalizeText(settings->maskValue());
            for (int i = 0; i < rows_; ++i) {
                const double v = mask->normalizeRowValue(table_->row(i));
                block_.setHighlight(i, std::fabs(v - reference) >= 0.00001 ? 1.0 : 0.0);
            }
        }
    }
}

void FileColumnIterator::normalizeColumns() {
    groupStart_ = position_;
    const int group = std::min(kGroup, dimensionCount_ - groupStart_);
    Dimension* dimensions[kGroup];
    for (int d = 0; d < group; ++d)
        dimensions[d] = dims_->at(groupStart_ + d);
    if (!columns_) // every element is written below before it is read
        columns_.reset(new float[static_cast<size_t>(std::min(kGroup, dimensionCount_)) * rows_]);
    for (int i = 0; i < rows_; ++i) {
        const ItemCell* row = table_->row(i);
        for (int d = 0; d < group; ++d)
            columns_[static_cast<size_t>(d) * rows_ + i] =
                static_cast<float>(dimensions[d]->normalizeRowValue(row));
    }
}

void* FileColumnIterator::next() {
    if (position_ >= dimensionCount_)
        return nullptr;
    if (!columns_ || position_ >= groupStart_ + kGroup)
        normalizeColumns();
    const float* column = columns_.get() + static_cast<size_t>(position_ - groupStart_) * rows_;
    block_.setDimensionId(dims_->at(position_++)->id());
    block_.setValues(column);
    return &block_;
}
