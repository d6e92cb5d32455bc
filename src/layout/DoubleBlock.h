#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// A reference-counted array of doubles that the matrices and vectors viewing it share; the
// last view to let go frees it.
//
// Element 0 is padding before the first real element, so that the address one element before
// any element of a view still lies inside the array: the one-based addresses handed to the
// eigen routines are formed that way.
using DoubleBlock = std::shared_ptr<std::vector<double>>;

// A block of count zeros after the padding.
inline DoubleBlock new_double_block(std::size_t count) {
    return std::make_shared<std::vector<double>>(count + 1, 0.0);
}

// The address of the block's first real element.
inline double* block_start(const DoubleBlock& block) {
    return block->data() + 1;
}
