/*
 * Fills an item record's value grid and bin indexes from one item-table row, normalizing each
 * value through its own dimension, into one column or into the value, low and high columns.
 */
#include "basic/ItemRecord.h"

ItemRecord::ItemRecord(DimensionSet* dimensions, bool threeRows, bool threeColumns)
    : dimensions_(dimensions), count_(dimensions ? dimensions->count() : 0),
      bins_(static_cast<size_t>(count_), 0), threeColumns_(threeColumns), rows_(threeRows ? 3 : 1),
      columns_(threeColumns ? 3 : 1) {
    // Laid out as row, then column, then position, so cell (r, c, p) sits at (r x columns + c) x
    // count + p; a three-by-three record over 4 dimensions holds 36 values.
    grid_.assign(static_cast<size_t>(rows_) * columns_ * count_, 0.0);
}

void ItemRecord::fillFromRow(const ItemCell* row) {
    for (int i = 0; i < count_; ++i) {
        Dimension* dimension = dimensions_->at(i);
        if (threeColumns_) {
            double v = 0.0, low = 0.0, high = 0.0;
            dimension->normalizeRow(row, &v, &low, &high);
            setValue(0, 0, i, v);
            setValue(0, 1, i, low);
            setValue(0, 2, i, high);
        } else {
            setValue(0, 0, i, dimension->normalizeRowValue(row));
        }
    }
    // The extra value is written only when the set has a current dimension; otherwise it keeps its
    // earlier value.
    if (Dimension* current = dimensions_ ? dimensions_->currentDimension() : nullptr)
        extra_ = current->normalizeRowValue(row);
}

void ItemRecord::fillBinsFromRow(const ItemCell* row) {
    for (int i = 0; i < count_; ++i)
        bins_[i] = dimensions_->at(i)->binOfRow(row);
}

void ItemRecord::putNormalized(int row, int position, Dimension* dimension, double v) {
    if (threeColumns_) {
        double out = 0.0, low = 0.0, high = 0.0;
        dimension->normalizeValue(v, &out, &low, &high);
        setValue(row, 0, position, out);
        setValue(row, 1, position, low);
        setValue(row, 2, position, high);
    } else {
        setValue(row, 0, position, dimension->normalize(v));
    }
}
