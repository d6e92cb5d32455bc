#include "basic/ItemBlock.h"

void ItemBlock::resize(int n) {
    if (n <= 0 || n == count_)
        return;
    for (auto* array : {&values_, &positions_, &x_, &y_, &highlight_})
        std::vector<float>().swap(*array);
    std::vector<int>().swap(itemIds_);
    count_ = n;
}
