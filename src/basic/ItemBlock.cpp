/*
 * Sizes and empties an item block; both routes free the arrays' memory by swapping them with empty
 * vectors rather than only clearing them.
 */
#include "basic/ItemBlock.h"

void ItemBlock::resize(int n) {
    if (n <= 0 || n == count_)
        return;
    dropArrays();
    count_ = n;
}

void ItemBlock::clear() {
    dropArrays();
    count_ = 0;
    dimensionId_ = -1;
    positionMode_ = NoPositions;
    highlighted_ = false;
}

void ItemBlock::dropArrays() {
    for (auto* array : {&values_, &positions_, &x_, &y_, &highlight_})
        std::vector<float>().swap(*array);
    std::vector<int>().swap(itemIds_);
}
