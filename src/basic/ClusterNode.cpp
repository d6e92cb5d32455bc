/*
 * Sizes a node's per-dimension storage: means always, but minima and maxima only for inner nodes.
 * setItemCount must therefore precede setMin and setMax, and both of them drop any value given to
 * a leaf.
 */
#include "basic/ClusterNode.h"

#include <cstddef>

ClusterNode::ClusterNode(int dimensionCount)
    : dimensionCount_(dimensionCount), mean_(static_cast<std::size_t>(dimensionCount), 0.0) {}

void ClusterNode::setItemCount(int count) {
    itemCount_ = count;
    leaf_ = count == 1;
    const std::size_t n = leaf_ ? 0 : static_cast<std::size_t>(dimensionCount_);
    min_.assign(n, 0.0);
    max_.assign(n, 0.0);
}

void ClusterNode::setMin(int d, double v) {
    if (!leaf_)
        min_[d] = v;
}

void ClusterNode::setMax(int d, double v) {
    if (!leaf_)
        max_[d] = v;
}
