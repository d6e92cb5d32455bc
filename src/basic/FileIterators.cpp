#include "basic/FileIterators.h"

#include "basic/DataSourceBase.h"
#include "basic/QuerySettings.h"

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

void* FileColumnIterator::next() {
    if (position_ >= dimensionCount_)
        return nullptr;
    Dimension* dimension = dims_->at(position_++);
    block_.setDimensionId(dimension->id());
    for (int i = 0; i < rows_; ++i)
        block_.setValue(i, dimension->normalizeRowValue(table_->row(i)));
    return &block_;
}
