/*
 * Holds row-major cells in one vector, filled in order and walked by stride.
 */
#include "basic/ItemTable.h"

ItemTable::ItemTable(int dimensions, int rows)
    : rows_(rows > 0 && dimensions > 0 ? rows : 0),
      dimensions_(rows > 0 && dimensions > 0 ? dimensions : 0) {
    cells_.resize(static_cast<std::size_t>(rows_) * dimensions_);
}

const ItemCell* ItemTableIterator::next() {
    if (isDone())
        return nullptr;
    const ItemCell* cell = table_->cells() + position_;
    const int left = table_->cellCount() - position_;
    // Jumps to the end when the stride would pass it, so the position cannot overflow.
    position_ = stride_ >= left ? table_->cellCount() : position_ + stride_;
    return cell;
}
